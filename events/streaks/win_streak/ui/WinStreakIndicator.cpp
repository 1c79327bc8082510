/*
 * Turns the marker's height into a show-or-hide decision and starts a scale tween when that
 * decision flips. Setup caches the target heights in the space of mainTransform, and every physics
 * step compares the marker's own height, measured in the same space, with that cache. ToShow and
 * ToHide use the old state as their guard, so UpdateState stores the new state only after calling
 * them. The builder at the end makes the objects and wires the scaler, nothing more.
 */
#include "events/streaks/win_streak/ui/WinStreakIndicator.h"

#include <cmath>
#include <limits>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/Image.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

// A height in the space of `space`; the world height without one.
float HeightIn(const platform::Transform* space, const platform::Transform& object) {
    const platform::Vector3 world = object.position();
    return space ? space->InverseTransformPoint(world).y : world.y;
}

}  // namespace

void WinStreakIndicator::Setup(const std::vector<platform::Ref<platform::Transform>>& targets) {
    targets_ = targets;
    targetHeights_.clear();
    const platform::Transform* space = mainTransform.Get();
    // A target that is gone adds no height, so an index from GetTarget counts the kept heights and
    // can differ from the index in targets_.
    for (const auto& target : targets_)
        if (const platform::Transform* t = target.Get()) targetHeights_.push_back(HeightIn(space, *t));
    UpdateState();
}

int WinStreakIndicator::GetTarget(float height, float& distance) const {
    int best = -1;
    distance = std::numeric_limits<float>::max();
    for (size_t i = 0; i < targetHeights_.size(); ++i) {
        const float d = std::fabs(height - targetHeights_[i]);
        if (d < distance) {
            distance = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

float WinStreakIndicator::OwnHeight() const { return HeightIn(mainTransform.Get(), transform()); }

void WinStreakIndicator::UpdateState() {
    float distance = 0;
    GetTarget(OwnHeight(), distance);
    // With hideDistance 20 and a star at 300, a marker at 315 hides and one at exactly 320 shows.
    // Without targets the distance is the largest float, so the marker shows.
    const bool near = distance < hideDistance;
    if (near)
        ToHide();
    else
        ToShow();
    state = near ? WinStreakIndicatorState::Hide : WinStreakIndicatorState::Show;
}

void WinStreakIndicator::ToShow() {
    if (state != WinStreakIndicatorState::Hide) return;
    platform::Transform* part = scaler.Get();
    if (!part) return;
    // Two live tweens would fight over the same scale; the new one carries on from the scale
    // already reached.
    if (scale_.IsActive()) scale_.Kill();
    ++tweens_;
    scale_ = platform::DOScale(part, 1.f, duration).SetEase(platform::Ease::OutBack);
}

void WinStreakIndicator::ToHide() {
    if (state != WinStreakIndicatorState::Show) return;
    platform::Transform* part = scaler.Get();
    if (!part) return;
    if (scale_.IsActive()) scale_.Kill();
    ++tweens_;
    scale_ = platform::DOScale(part, 0.f, duration).SetEase(platform::Ease::OutBack);
}

void WinStreakIndicator::FixedUpdate() { UpdateState(); }

void WinStreakIndicator::OnDestroy() {
    if (scale_.IsActive()) scale_.Kill();
}

WinStreakIndicator* BuildWinStreakIndicator(platform::GameObject& parent) {
    platform::GameObject* root = UiTemplate::Child(parent, "ProgressionIndicator", {0, 0}, {120, 120});
    auto* indicator = root->AddComponent<WinStreakIndicator>();
    platform::GameObject* scaler = UiTemplate::Child(*root, "Scaler", {0, 0}, {120, 120});
    scaler->AddComponent<platform::Image>();
    UiTemplate::TextChild(*scaler, "TxtProgressionIndicator", {0, 0}, {120, 80}, "");
    indicator->scaler = &scaler->transform();
    return indicator;
}
