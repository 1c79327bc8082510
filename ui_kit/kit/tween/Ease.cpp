/*
 * Evaluates the kit's easing curves and looks them up by number. A caller asks for an Ease,
 * forward or reversed, gets a plain function pointer and calls it with start, end and progress.
 * The curve functions keep no state. The lookup relies on the table listing them in the order of
 * the Ease numbers, and the reversed lookup goes through the partner mapping before it reads the
 * same table.
 */
#include "ui_kit/kit/tween/Ease.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kit {
namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kBackOvershoot = 1.70158f;
// Each half of the in-out form covers only half the change, so its overshoot is raised to keep the
// swing the same size: InBack dips about 10% of the change below start, and InOutBack, with
// 1.70158 * 1.525, also about 10%.
constexpr float kBackInOutFactor = 1.525f;
// One period for all three elastic forms (the in-out one too): the kit's screens were tuned on it.
constexpr float kElasticPeriod = 0.3f;

float Clamp01(float v) { return std::clamp(v, 0.f, 1.f); }

// Every form below is written on (start, end, value) with change = end - start and a duration of
// 1. Only Linear and Spring clamp; the others evaluate whatever they are given, so the timeline
// can sample them slightly past the ends.

float Linear(float start, float end, float value) { return start + (end - start) * Clamp01(value); }

float Spring(float start, float end, float value) {
    // The clamp also keeps the base of pow from going negative, where the exponent 2.2 would give
    // NaN.
    float v = Clamp01(value);
    // The sine term fades out as v nears 1, so 0 maps to 0 and 1 to 1. Between them the result can
    // pass the end: v = 0.5 gives about 1.05.
    float s = (std::sin(v * kPi * (0.2f + 2.5f * v * v * v)) * std::pow(1.f - v, 2.2f) + v) * (1.f + 1.2f * (1.f - v));
    return start + (end - start) * s;
}

float InQuad(float start, float end, float v) { return (end - start) * v * v + start; }
float OutQuad(float start, float end, float v) { return -(end - start) * v * (v - 2.f) + start; }
float InOutQuad(float start, float end, float v) {
    float c = end - start;
    // Doubling splits the run at 0.5 so that each half has its own formula. With a change of 1,
    // 0.25 becomes 0.5 and gives 0.125, while 0.75 becomes 1.5, then 0.5, and gives 0.875.
    v /= 0.5f;
    if (v < 1.f) return c * 0.5f * v * v + start;
    v -= 1.f;
    return -c * 0.5f * (v * (v - 2.f) - 1.f) + start;
}

float InCubic(float start, float end, float v) { return (end - start) * v * v * v + start; }
float OutCubic(float start, float end, float v) {
    v -= 1.f;
    return (end - start) * (v * v * v + 1.f) + start;
}
float InOutCubic(float start, float end, float v) {
    float c = end - start;
    v /= 0.5f;
    if (v < 1.f) return c * 0.5f * v * v * v + start;
    v -= 2.f;
    return c * 0.5f * (v * v * v + 2.f) + start;
}

float InQuart(float start, float end, float v) { return (end - start) * v * v * v * v + start; }
float OutQuart(float start, float end, float v) {
    v -= 1.f;
    // An even power loses the sign of the shifted v, so the term is negated here, unlike in the
    // cubic and quintic out forms.
    return -(end - start) * (v * v * v * v - 1.f) + start;
}
float InOutQuart(float start, float end, float v) {
    float c = end - start;
    v /= 0.5f;
    if (v < 1.f) return c * 0.5f * v * v * v * v + start;
    v -= 2.f;
    return -c * 0.5f * (v * v * v * v - 2.f) + start;
}

float InQuint(float start, float end, float v) { return (end - start) * v * v * v * v * v + start; }
float OutQuint(float start, float end, float v) {
    v -= 1.f;
    return (end - start) * (v * v * v * v * v + 1.f) + start;
}
float InOutQuint(float start, float end, float v) {
    float c = end - start;
    v /= 0.5f;
    if (v < 1.f) return c * 0.5f * v * v * v * v * v + start;
    v -= 2.f;
    return c * 0.5f * (v * v * v * v * v + 2.f) + start;
}

float InSine(float start, float end, float v) {
    float c = end - start;
    return -c * std::cos(v * (kPi * 0.5f)) + c + start;
}
float OutSine(float start, float end, float v) { return (end - start) * std::sin(v * (kPi * 0.5f)) + start; }
float InOutSine(float start, float end, float v) { return -(end - start) * 0.5f * (std::cos(kPi * v) - 1.f) + start; }

// No special case at 0 and 1: at 0 the in form lies change * 2^-10 above start.
float InExpo(float start, float end, float v) { return (end - start) * std::exp2(10.f * (v - 1.f)) + start; }
// At 1 this stays change * 2^-10 below the end. The in-out form halves that gap and has it at both
// ends.
float OutExpo(float start, float end, float v) { return (end - start) * (1.f - std::exp2(-10.f * v)) + start; }
float InOutExpo(float start, float end, float v) {
    float c = end - start;
    v /= 0.5f;
    if (v < 1.f) return c * 0.5f * std::exp2(10.f * (v - 1.f)) + start;
    v -= 1.f;
    return c * 0.5f * (2.f - std::exp2(-10.f * v)) + start;
}

// The root is real only while v lies in -1..1. OutCirc shifts v by 1 first, so its range is 0..2.
float InCirc(float start, float end, float v) { return -(end - start) * (std::sqrt(1.f - v * v) - 1.f) + start; }
float OutCirc(float start, float end, float v) {
    v -= 1.f;
    return (end - start) * std::sqrt(1.f - v * v) + start;
}
float InOutCirc(float start, float end, float v) {
    float c = end - start;
    v /= 0.5f;
    if (v < 1.f) return -c * 0.5f * (std::sqrt(1.f - v * v) - 1.f) + start;
    v -= 2.f;
    return c * 0.5f * (std::sqrt(1.f - v * v) + 1.f) + start;
}

// Four parabolas of equal steepness, 7.5625 = 2.75 * 2.75, that meet at the full change. The
// second is centred on 1.5 / 2.75 with its floor at 0.75; at its edges, 0.5 / 2.75 away, it gives
// 0.25 + 0.75 = 1.
float OutBounce(float start, float end, float v) {
    float c = end - start;
    if (v < 1.f / 2.75f) return c * (7.5625f * v * v) + start;
    if (v < 2.f / 2.75f) {
        v -= 1.5f / 2.75f;
        return c * (7.5625f * v * v + 0.75f) + start;
    }
    if (v < 2.5f / 2.75f) {
        v -= 2.25f / 2.75f;
        return c * (7.5625f * v * v + 0.9375f) + start;
    }
    v -= 2.625f / 2.75f;
    return c * (7.5625f * v * v + 0.984375f) + start;
}
float InBounce(float start, float end, float v) {
    float c = end - start;
    // This is OutBounce run backwards and upside down. The inner call goes from 0 to c, so start
    // is added just once, here.
    return c - OutBounce(0.f, c, 1.f - v) + start;
}
float InOutBounce(float start, float end, float v) {
    float c = end - start;
    if (v < 0.5f) return InBounce(0.f, c, v * 2.f) * 0.5f + start;
    return OutBounce(0.f, c, v * 2.f - 1.f) * 0.5f + c * 0.5f + start;
}

float InBack(float start, float end, float v) {
    constexpr float s = kBackOvershoot;
    return (end - start) * v * v * ((s + 1.f) * v - s) + start;
}
float OutBack(float start, float end, float v) {
    constexpr float s = kBackOvershoot;
    v -= 1.f;
    return (end - start) * (v * v * ((s + 1.f) * v + s) + 1.f) + start;
}
float InOutBack(float start, float end, float v) {
    constexpr float s = kBackOvershoot * kBackInOutFactor;
    float c = end - start;
    v /= 0.5f;
    if (v < 1.f) return c * 0.5f * (v * v * ((s + 1.f) * v - s)) + start;
    v -= 2.f;
    return c * 0.5f * (v * v * ((s + 1.f) * v + s) + 2.f) + start;
}

// Amplitude = the change, phase shift p / 4; exact start and end at 0 and 1.
float InElastic(float start, float end, float v) {
    float c = end - start;
    // Without this return the exponential would leave a small remainder at 0. The comparison is
    // exact, so values merely close to 0 or 1 take the formula.
    if (v == 0.f) return start;
    if (v == 1.f) return end;
    constexpr float p = kElasticPeriod;
    constexpr float s = p / 4.f;
    v -= 1.f;
    return -(c * std::exp2(10.f * v) * std::sin((v - s) * (2.f * kPi) / p)) + start;
}
float OutElastic(float start, float end, float v) {
    float c = end - start;
    if (v == 0.f) return start;
    if (v == 1.f) return end;
    constexpr float p = kElasticPeriod;
    constexpr float s = p / 4.f;
    return c * std::exp2(-10.f * v) * std::sin((v - s) * (2.f * kPi) / p) + c + start;
}
float InOutElastic(float start, float end, float v) {
    float c = end - start;
    if (v == 0.f) return start;
    if (v == 1.f) return end;
    constexpr float p = kElasticPeriod;
    constexpr float s = p / 4.f;
    v /= 0.5f;
    if (v < 1.f) {
        v -= 1.f;
        return -0.5f * (c * std::exp2(10.f * v) * std::sin((v - s) * (2.f * kPi) / p)) + start;
    }
    // The halves meet at the middle: for an input of 0.5 the shifted v is 0, the sine is -1 and
    // the result is start - 0.5c + c.
    v -= 1.f;
    return c * std::exp2(-10.f * v) * std::sin((v - s) * (2.f * kPi) / p) * 0.5f + c + start;
}

// Indexed by the Ease number, so the order must match the enum. One entry too few would still
// compile and leave a null pointer in the last place.
constexpr std::array<EasingFunction::Function, kEaseCount> kFunctions = {
    InQuad,  OutQuad,  InOutQuad,  InCubic,  OutCubic,  InOutCubic,  InQuart,   OutQuart,
    InOutQuart, InQuint, OutQuint, InOutQuint, InSine, OutSine,   InOutSine, InExpo,
    OutExpo, InOutExpo, InCirc,    OutCirc,  InOutCirc, Linear,      Spring,    InBounce,
    OutBounce, InOutBounce, InBack, OutBack, InOutBack, InElastic,  OutElastic, InOutElastic,
};

}  // namespace

EasingFunction::Function EasingFunction::GetEasingFunction(Ease ease) {
    if (!IsValidEase(ease)) return nullptr;
    return kFunctions[static_cast<size_t>(ease)];
}

// Partners satisfy Out(v) = 1 - In(1 - v) for a run from 0 to 1: quad at 0.25 gives 0.4375 = 1 -
// 0.5625. Applying the mapping twice gives the first value back.
Ease EasingFunction::Reverse(Ease ease) {
    switch (ease) {
        case Ease::EaseInQuad: return Ease::EaseOutQuad;
        case Ease::EaseOutQuad: return Ease::EaseInQuad;
        case Ease::EaseInCubic: return Ease::EaseOutCubic;
        case Ease::EaseOutCubic: return Ease::EaseInCubic;
        case Ease::EaseInQuart: return Ease::EaseOutQuart;
        case Ease::EaseOutQuart: return Ease::EaseInQuart;
        case Ease::EaseInQuint: return Ease::EaseOutQuint;
        case Ease::EaseOutQuint: return Ease::EaseInQuint;
        case Ease::EaseInSine: return Ease::EaseOutSine;
        case Ease::EaseOutSine: return Ease::EaseInSine;
        case Ease::EaseInExpo: return Ease::EaseOutExpo;
        case Ease::EaseOutExpo: return Ease::EaseInExpo;
        case Ease::EaseInCirc: return Ease::EaseOutCirc;
        case Ease::EaseOutCirc: return Ease::EaseInCirc;
        case Ease::EaseInBounce: return Ease::EaseOutBounce;
        case Ease::EaseOutBounce: return Ease::EaseInBounce;
        case Ease::EaseInBack: return Ease::EaseOutBack;
        case Ease::EaseOutBack: return Ease::EaseInBack;
        case Ease::EaseInElastic: return Ease::EaseOutElastic;
        case Ease::EaseOutElastic: return Ease::EaseInElastic;
        default: return ease;  // in-out forms, Linear, Spring, and numbers outside the table
    }
}

EasingFunction::Function EasingFunction::GetEasingFunctionReverse(Ease ease) {
    // A number outside the table passes through Reverse unchanged, and the lookup then turns it
    // into nullptr.
    return GetEasingFunction(Reverse(ease));
}

}  // namespace kit
