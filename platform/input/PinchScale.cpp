/*
 * Scales an object by the frame's finger pinch and holds the scale within the limits of a
 * ConstrainScale on the same object.
 */
#include "platform/input/PinchScale.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/input/TouchGestures.h"

namespace platform {

Vector3 ConstrainScale::Clamp(Vector3 scale) const {
    for (int axis = 0; axis < 3; ++axis)
        scale[axis] = std::max(std::min(scale[axis], maximumScale[axis]), minimumScale[axis]);
    return scale;
}

void ConstrainScale::LateUpdate() {
    transform().SetLocalScale(Clamp(transform().localScale()));
}

void PinchScale::Update() {
    lastScaleFactor_ = 1.f;
    auto fingers = TouchGestures::GetFingers(ignoreStartedOverGui, ignoreIfOverGui, requiredFingerCount);
    if (fingers.size() < 2) return;
    float factor = Gesture::GetPinchScale(fingers);
    if (sensitivity != 1.f) factor = std::pow(factor, sensitivity);
    // The power can overflow or reach zero, and multiplying by that would spoil the scale for
    // good, so the frame is skipped.
    if (!std::isfinite(factor) || factor <= 0 || factor == 1.f) return;
    Vector3 scale = transform().localScale() * factor;
    if (auto* limit = GetComponent<ConstrainScale>(); limit && limit->enabled()) scale = limit->Clamp(scale);
    transform().SetLocalScale(scale);
    // Stored as it was before the limits: a scale of 1.8 pinched by 1.5 stops at a maximum of 2,
    // yet 1.5 is reported.
    lastScaleFactor_ = factor;
}

}  // namespace platform
