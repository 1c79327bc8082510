#pragma once
// The kit's easing table. Its own numbering (0..31, stored by the kit's
// timeline clips and screens as numbers) differs from platform::Ease, so it
// lives in the kit's namespace and never converts implicitly.
#include <cstdint>

namespace kit {

enum class Ease : std::int32_t {
    EaseInQuad = 0,
    EaseOutQuad = 1,
    EaseInOutQuad = 2,
    EaseInCubic = 3,
    EaseOutCubic = 4,
    EaseInOutCubic = 5,
    EaseInQuart = 6,
    EaseOutQuart = 7,
    EaseInOutQuart = 8,
    EaseInQuint = 9,
    EaseOutQuint = 10,
    EaseInOutQuint = 11,
    EaseInSine = 12,
    EaseOutSine = 13,
    EaseInOutSine = 14,
    EaseInExpo = 15,
    EaseOutExpo = 16,
    EaseInOutExpo = 17,
    EaseInCirc = 18,
    EaseOutCirc = 19,
    EaseInOutCirc = 20,
    Linear = 21,
    Spring = 22,
    EaseInBounce = 23,
    EaseOutBounce = 24,
    EaseInOutBounce = 25,
    EaseInBack = 26,
    EaseOutBack = 27,
    EaseInOutBack = 28,
    EaseInElastic = 29,
    EaseOutElastic = 30,
    EaseInOutElastic = 31,
};

// The number of Ease values; valid values are 0 .. kEaseCount - 1.
inline constexpr std::int32_t kEaseCount = 32;

// True for 0..31 (a number read from data may lie outside).
constexpr bool IsValidEase(Ease ease) {
    return static_cast<std::int32_t>(ease) >= 0 && static_cast<std::int32_t>(ease) < kEaseCount;
}

struct EasingFunction {
    // (start, end, value) -> start + change * eased(value). The kit always calls
    // it with start 0 and end 1, so the result is the eased progress. A plain
    // function pointer: the table is fixed and copying a handle must stay free.
    using Function = float (*)(float start, float end, float value);

    // The function of that name; nullptr for a value outside 0..31.
    static Function GetEasingFunction(Ease ease);
    // The function of the reverse partner: In <-> Out of the same family;
    // the in-out forms, Linear and Spring give themselves; nullptr outside 0..31.
    static Function GetEasingFunctionReverse(Ease ease);
    // The partner value itself (the same mapping as GetEasingFunctionReverse);
    // a value outside 0..31 is returned unchanged.
    static Ease Reverse(Ease ease);
};

// Free-function spellings of the same lookups.
inline EasingFunction::Function GetEasingFunction(Ease ease) { return EasingFunction::GetEasingFunction(ease); }
inline EasingFunction::Function GetEasingFunctionReverse(Ease ease) {
    return EasingFunction::GetEasingFunctionReverse(ease);
}

}  // namespace kit
