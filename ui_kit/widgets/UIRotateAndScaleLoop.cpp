/*
 * Each frame turns the object about z and moves its scale one step towards the current limit,
 * reversing on arrival; both steps are multiplied by the frame time, so speed does not depend on
 * frame rate.
 */
#include "ui_kit/widgets/UIRotateAndScaleLoop.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace {

float MoveTowards(float current, float target, float maxDelta) {
    // Landing exactly on the target prevents overshoot: from 1.19 towards 1.2 with a step of
    // 0.016, the result is 1.2, not 1.206.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

bool Approximately(float a, float b) {
    return std::fabs(a - b) <= std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
}

}  // namespace

void UIRotateAndScaleLoop::Update() {
    platform::Transform& self = transform();
    const float dt = platform::Time::deltaTime();
    self.Rotate({0, 0, rotateSpeed * dt});
    const float goal = scalingUp ? maxScale : minScale;
    const float scale = MoveTowards(self.localScale().x, goal, scaleSpeed * dt);
    self.SetLocalScale({scale, scale, scale});
    if (Approximately(scale, goal)) scalingUp = !scalingUp;
}
