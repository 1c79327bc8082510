#pragma once
// The animation settings of a timeline behaviour: a start and an end value and the mapping of
// the clip's progress 0..1 (an easing function of the kit, or a keyframe curve).
//
// `type`: 0 = the easing function of `ease`, 1 = the curve, anything else maps every progress
// to 0 (so the value holds at the start in a forward run).
//
// The three blocks treat a reversed run differently on purpose, and screens are authored
// against it: FloatData and ColorData turn the mapped progress around (u = 1 - q), VectorData
// does not. ColorData and VectorData clamp u to 0..1; FloatData does not, so an overshooting
// ease passes beyond the end value.
#include <cstdint>

#include "platform/engine/Math.h"
#include "platform/tween/AnimationCurve.h"
#include "ui_kit/kit/tween/Ease.h"

namespace kit::Timeline {

// The curve of a new block: both keys at time 0 with value 1, so it gives 1 everywhere until an
// authored curve replaces it.
platform::AnimationCurve DefaultCurve();
// The curve of a reversed run: each key's value v becomes 1 - v and its tangents are negated.
platform::AnimationCurve MirroredCurve(const platform::AnimationCurve& curve);

struct FloatData {
    bool useCurrent = false;
    float start = 0;
    float end = 0;
    int32_t type = 0;
    Ease ease = Ease::EaseInQuad;
    platform::AnimationCurve curve = DefaultCurve();

    // Run-time state.
    EasingFunction::Function Function = nullptr;
    bool Reverse = false;
    bool HasOverrideStart = false;
    float FinalStartPosition = 0;
    platform::AnimationCurve FinalCurve;

    static FloatData Default() { return FloatData{}; }
    void UpdateFunc(bool reverse);
    float Process(float progress) const;
    void OverrideStartPosition(float value);
    void ResetOverrideStart() { HasOverrideStart = false; }
};

struct VectorData {
    bool useCurrent = false;
    platform::Vector3 start{0, 0, 0};
    platform::Vector3 end{0, 0, 0};
    int32_t type = 0;
    Ease ease = Ease::EaseInQuad;
    platform::AnimationCurve curve = DefaultCurve();

    EasingFunction::Function Function = nullptr;
    bool Reverse = false;
    bool HasOverrideStart = false;
    platform::Vector3 FinalStartPosition{0, 0, 0};
    platform::AnimationCurve FinalCurve;

    static VectorData Default() { return VectorData{}; }
    void UpdateFunc(bool reverse);
    platform::Vector3 Process(float progress) const;
    void OverrideStartPosition(platform::Vector3 value);
    void ResetOverrideStart() { HasOverrideStart = false; }
    void Start() { FinalStartPosition = start; }
};

struct ColorData {
    platform::Color start = platform::Color::white();
    platform::Color end = platform::Color::white();
    int32_t type = 0;
    Ease ease = Ease::EaseInQuad;
    platform::AnimationCurve curve = DefaultCurve();

    EasingFunction::Function Function = nullptr;
    bool Reverse = false;
    platform::AnimationCurve FinalCurve;

    static ColorData Default() { return ColorData{}; }
    void UpdateFunc(bool reverse);
    platform::Color Process(float progress) const;
};

}  // namespace kit::Timeline
