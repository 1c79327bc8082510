#pragma once
// Easing: how a tween's progress 0..1 maps to the share of the change applied.
//
// The numbers of the ease types are stable (configuration files store them as
// numbers). Unset stands for "the library's default ease" (Tweens::defaultEaseType).
#include <optional>
#include <string_view>

namespace platform {

enum class Ease {
    Unset = 0,
    Linear = 1,
    InSine = 2,
    OutSine = 3,
    InOutSine = 4,
    InQuad = 5,
    OutQuad = 6,
    InOutQuad = 7,
    InCubic = 8,
    OutCubic = 9,
    InOutCubic = 10,
    InQuart = 11,
    OutQuart = 12,
    InOutQuart = 13,
    InQuint = 14,
    OutQuint = 15,
    InOutQuint = 16,
    InExpo = 17,
    OutExpo = 18,
    InOutExpo = 19,
    InCirc = 20,
    OutCirc = 21,
    InOutCirc = 22,
    InElastic = 23,
    OutElastic = 24,
    InOutElastic = 25,
    InBack = 26,
    OutBack = 27,
    InOutBack = 28,
    InBounce = 29,
    OutBounce = 30,
    InOutBounce = 31,
    // Flashes: the value runs to the end, back to the start and to the end again,
    // 2n + 1 strokes for n flashes (n = the overshoot parameter, rounded), and
    // always settles on the end. In/Out/InOut shape each stroke.
    Flash = 32,
    InFlash = 33,
    OutFlash = 34,
    InOutFlash = 35,
};

enum class LoopType {
    Restart = 0,      // every loop starts again from the start value
    Yoyo = 1,         // every other loop runs backwards (the exact time reversal)
    Incremental = 2,  // every loop adds the change once more
};

// The ease parameters used when a tween sets none.
inline constexpr float kDefaultEaseOvershoot = 1.70158f;
inline constexpr float kDefaultEasePeriod = 0.f;

// The eased share for progress t in [0, 1]. overshootOrAmplitude: the overshoot of
// the Back eases, the amplitude of the Elastic eases (below 1 counts as 1), the
// number of flashes of the Flash eases. period: the Elastic period as a share of
// the tween's length (0 = 0.3, or 0.45 for InOutElastic). Unset evaluates as
// OutQuad; a number outside the enumeration evaluates as Linear.
float EaseValue(Ease ease, float t, float overshootOrAmplitude = kDefaultEaseOvershoot,
                float period = kDefaultEasePeriod);

// EaseValue for one ease, fixed: for code that evaluates the same ease many times (the tween
// engine's frame), without the choice of the ease at every call. The same results to the bit as
// EaseValue with that ease; an ease outside the enumeration evaluates as Linear.
using EaseFunctionPointer = float (*)(float t, float overshootOrAmplitude, float period);
EaseFunctionPointer EaseFunctionFor(Ease ease);

// The enumerator name ("OutBack"); "Unknown" for a number outside the enumeration.
const char* EaseName(Ease ease);
// The ease of that name (case-sensitive, as EaseName writes it); none when unknown.
std::optional<Ease> ParseEase(std::string_view name);
// Whether the number is one of the enumeration's values.
bool IsDefinedEase(Ease ease);

}  // namespace platform
