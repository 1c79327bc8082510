/*
 * Turns a clip's progress into a value between a start and an end, for the float, vector and
 * colour blocks. UpdateFunc has to come first in a run: it picks the easing function and the curve
 * for the direction, and Process only reads them. The float and vector blocks also settle their
 * start once, from OverrideStartPosition or from the authored start, whichever comes first, and
 * neither call replaces it until ResetOverrideStart.
 */
#include "ui_kit/kit/timeline/TimelineData.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/Debug.h"

namespace kit::Timeline {

platform::AnimationCurve DefaultCurve() { return platform::AnimationCurve::EaseInOut(0, 1, 0, 1); }

platform::AnimationCurve MirroredCurve(const platform::AnimationCurve& curve) {
    std::vector<platform::Keyframe> keys = curve.keys();
    // The slope of 1 - f is the negated slope of f, so a key of value 0.25 and tangent 2 becomes
    // 0.75 and -2.
    for (auto& key : keys) {
        key.value = 1.f - key.value;
        key.inTangent = -key.inTangent;
        key.outTangent = -key.outTangent;
    }
    platform::AnimationCurve mirrored(std::move(keys));
    // The constructor got only the keys, so the wrap modes are carried over separately.
    mirrored.SetPreWrapMode(curve.preWrapMode());
    mirrored.SetPostWrapMode(curve.postWrapMode());
    return mirrored;
}

namespace {

// The shared first half of every block's preparation.
void Prepare(Ease ease, const platform::AnimationCurve& curve, int32_t type, bool reverse,
             EasingFunction::Function& function, platform::AnimationCurve& finalCurve) {
    function = reverse ? EasingFunction::GetEasingFunctionReverse(ease) : EasingFunction::GetEasingFunction(ease);
    // Other types never call the function, so a missing one is reported for type 0 alone.
    if (!function && type == 0)
        platform::Debug::LogError("Timeline: ease " + std::to_string(static_cast<int32_t>(ease)) +
                                  " has no easing function; the clip holds its start value");
    finalCurve = reverse ? MirroredCurve(curve) : curve;
}

// The mapped progress q before a block's own reverse and clamp rules.
float Map(int32_t type, EasingFunction::Function function, const platform::AnimationCurve& finalCurve,
          float progress) {
    if (type == 1) return finalCurve.Evaluate(progress);
    if (type == 0) return function ? function(0.f, 1.f, progress) : 0.f;
    return 0.f;
}

}  // namespace

void FloatData::UpdateFunc(bool reverse) {
    Reverse = reverse;
    Prepare(ease, curve, type, reverse, Function, FinalCurve);
    if (!HasOverrideStart) {
        FinalStartPosition = start;
        HasOverrideStart = true;
    }
}

float FloatData::Process(float progress) const {
    const float q = Map(type, Function, FinalCurve, progress);
    // EaseInQuad forward at 0.25 gives 0.0625. Reversed, EaseOutQuad at 0.75 gives 0.9375 and u is
    // 0.0625 again, so the run retraces its path.
    const float u = Reverse ? 1.f - q : q;
    return FinalStartPosition + (end - FinalStartPosition) * u;
}

void FloatData::OverrideStartPosition(float value) {
    // Has an effect only before UpdateFunc or after a reset.
    if (HasOverrideStart) return;
    FinalStartPosition = value;
    HasOverrideStart = true;
}

void VectorData::UpdateFunc(bool reverse) {
    Reverse = reverse;
    Prepare(ease, curve, type, reverse, Function, FinalCurve);
    if (!HasOverrideStart) {
        FinalStartPosition = start;
        HasOverrideStart = true;
    }
}

platform::Vector3 VectorData::Process(float progress) const {
    const float u = std::clamp(Map(type, Function, FinalCurve, progress), 0.f, 1.f);
    return FinalStartPosition + (end - FinalStartPosition) * u;
}

void VectorData::OverrideStartPosition(platform::Vector3 value) {
    if (HasOverrideStart) return;
    FinalStartPosition = value;
    HasOverrideStart = true;
}

void ColorData::UpdateFunc(bool reverse) {
    Reverse = reverse;
    // There is no start to settle here, as Process reads the authored start directly.
    Prepare(ease, curve, type, reverse, Function, FinalCurve);
}

platform::Color ColorData::Process(float progress) const {
    const float q = Map(type, Function, FinalCurve, progress);
    const float u = std::clamp(Reverse ? 1.f - q : q, 0.f, 1.f);
    return platform::Color(start.r + (end.r - start.r) * u, start.g + (end.g - start.g) * u,
                           start.b + (end.b - start.b) * u, start.a + (end.a - start.a) * u);
}

}  // namespace kit::Timeline
