/*
 * Computes eased values from one switch, EaseOf, which is reached in two ways: EaseValue picks the
 * ease at each call, while EaseFunctionFor hands out a function compiled for a single ease. The
 * bounce, elastic and flash shapes have their own helpers, and the simpler curves are written out
 * in the switch. The name table is indexed by the ease's number, and its size also sets the range
 * check and the length of the function table.
 */
#include "platform/tween/Ease.h"

#include <array>
#include <cmath>
#include <utility>

namespace platform {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kHalfPi = kPi / 2;
constexpr float kTwoPi = kPi * 2;

// Four pieces of the same parabola, each shifted sideways and raised so that they meet at 1. For t
// = 0.5 the second piece applies: t becomes about -0.0455 and the result is 0.015625 + 0.75 =
// 0.765625.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Elastic phase shift for amplitude a and period p (both already defaulted).
float ElasticShift(float& a, float p) {
    // The amplitude is raised in the caller too, through the reference, so shift and amplitude
    // stay matched. Together they make a * sin(-s * 2pi / p) equal -1, which is what lets the
    // elastic curves meet their end values. The period must already be positive.
    if (a < 1) {
        a = 1;
        return p / 4;
    }
    return p / kTwoPi * std::asin(1 / a);
}

float InElastic(float t, float a, float p) {
    // The ends are returned exactly because the decaying power never reaches 0: at t = 0 it would
    // still be 2^-10.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    if (p <= 0) p = 0.3f;
    float s = ElasticShift(a, p);
    t -= 1;
    return -(a * std::pow(2.f, 10 * t) * std::sin((t - s) * kTwoPi / p));
}

float OutElastic(float t, float a, float p) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    if (p <= 0) p = 0.3f;
    float s = ElasticShift(a, p);
    return a * std::pow(2.f, -10 * t) * std::sin((t - s) * kTwoPi / p) + 1;
}

float InOutElastic(float t, float a, float p) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    if (p <= 0) p = 0.45f;
    float s = ElasticShift(a, p);
    // Maps the progress to -1..1, so each half is an elastic curve at half height; both give 0.5
    // at the middle.
    t = t * 2 - 1;
    if (t < 0) return -0.5f * (a * std::pow(2.f, 10 * t) * std::sin((t - s) * kTwoPi / p));
    return a * std::pow(2.f, -10 * t) * std::sin((t - s) * kTwoPi / p) * 0.5f + 1;
}

float InOutQuad(float t) {
    return t < 0.5f ? 2 * t * t : 1 - (2 - 2 * t) * (2 - 2 * t) / 2;
}

float FlashStroke(Ease ease, float u) {
    switch (ease) {
        case Ease::InFlash:
            return u * u;
        case Ease::OutFlash:
            return u * (2 - u);
        case Ease::InOutFlash:
            return InOutQuad(u);
        default:
            return u;
    }
}

float FlashValue(Ease ease, float t, float flashes) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    long n = std::lround(flashes);
    if (n < 0) n = 0;
    // Even strokes run forward and odd ones back. With 2 flashes there are 5 strokes: t = 0.35
    // lands at 1.75, in stroke 1, and a plain Flash gives 1 - 0.75 = 0.25.
    float strokes = static_cast<float>(2 * n + 1);
    float at = t * strokes;
    long stroke = static_cast<long>(std::floor(at));
    // For t just below 1 the product can round up to the stroke count; this keeps it in the last
    // forward stroke.
    if (stroke > 2 * n) stroke = 2 * n;
    float shaped = FlashStroke(ease, at - static_cast<float>(stroke));
    return stroke % 2 == 0 ? shaped : 1 - shaped;
}

// The order must follow the enumerator numbers, since EaseName indexes by them and ParseEase turns
// a position back into an ease. A new ease needs its name at the matching place.
constexpr std::array<const char*, 36> kNames = {
    "Unset",      "Linear",       "InSine",  "OutSine",  "InOutSine",  "InQuad",
    "OutQuad",    "InOutQuad",    "InCubic", "OutCubic", "InOutCubic", "InQuart",
    "OutQuart",   "InOutQuart",   "InQuint", "OutQuint", "InOutQuint", "InExpo",
    "OutExpo",    "InOutExpo",    "InCirc",  "OutCirc",  "InOutCirc",  "InElastic",
    "OutElastic", "InOutElastic", "InBack",  "OutBack",  "InOutBack",  "InBounce",
    "OutBounce",  "InOutBounce",  "Flash",   "InFlash",  "OutFlash",   "InOutFlash",
};

}  // namespace

bool IsDefinedEase(Ease ease) {
    int n = static_cast<int>(ease);
    return n >= 0 && n < static_cast<int>(kNames.size());
}

const char* EaseName(Ease ease) {
    return IsDefinedEase(ease) ? kNames[static_cast<int>(ease)] : "Unknown";
}

std::optional<Ease> ParseEase(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (name == kNames[i]) return static_cast<Ease>(i);
    return std::nullopt;
}

namespace {

// The one body of EaseValue and of the fixed functions, so both compute alike.
[[gnu::always_inline]] inline float EaseOf(Ease ease, float t, float s, float period) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return t >= 1 ? 1 : 1 - std::cos(t * kHalfPi);
        case Ease::OutSine:
            return std::sin(t * kHalfPi);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InQuad:
            return t * t;
        case Ease::Unset:
        case Ease::OutQuad:
            return t * (2 - t);
        case Ease::InOutQuad:
            return InOutQuad(t);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            float u = t - 1;
            return u * u * u + 1;
        }
        case Ease::InOutCubic: {
            // The InOut powers share this shape: (2t)^n / 2, then its mirror image. For the cubic,
            // t = 0.75 gives u = 0.5 and 1 - 0.125 / 2 = 0.9375.
            if (t < 0.5f) return 4 * t * t * t;
            float u = 2 - 2 * t;
            return 1 - u * u * u / 2;
        }
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart: {
            float u = 1 - t;
            return 1 - u * u * u * u;
        }
        case Ease::InOutQuart: {
            if (t < 0.5f) return 8 * t * t * t * t;
            float u = 2 - 2 * t;
            return 1 - u * u * u * u / 2;
        }
        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::OutQuint: {
            float u = 1 - t;
            return 1 - u * u * u * u * u;
        }
        case Ease::InOutQuint: {
            if (t < 0.5f) return 16 * t * t * t * t * t;
            float u = 2 - 2 * t;
            return 1 - u * u * u * u * u / 2;
        }
        case Ease::InExpo:
            return t <= 0 ? 0 : std::pow(2.f, 10 * t - 10);
        case Ease::OutExpo:
            // Without the test the curve would stop 2^-10 short of 1.
            return t >= 1 ? 1 : 1 - std::pow(2.f, -10 * t);
        case Ease::InOutExpo:
            if (t <= 0) return 0;
            if (t >= 1) return 1;
            return t < 0.5f ? std::pow(2.f, 20 * t - 10) / 2 : (2 - std::pow(2.f, -20 * t + 10)) / 2;
        case Ease::InCirc:
            // A t slightly above 1 would put a negative number under the root and give NaN.
            return 1 - std::sqrt(std::fmax(0.f, 1 - t * t));
        case Ease::OutCirc:
            return std::sqrt(std::fmax(0.f, 1 - (t - 1) * (t - 1)));
        case Ease::InOutCirc:
            if (t < 0.5f) return (1 - std::sqrt(std::fmax(0.f, 1 - 4 * t * t))) / 2;
            return (std::sqrt(std::fmax(0.f, 1 - (2 - 2 * t) * (2 - 2 * t))) + 1) / 2;
        case Ease::InElastic:
            return InElastic(t, s, period);
        case Ease::OutElastic:
            return OutElastic(t, s, period);
        case Ease::InOutElastic:
            return InOutElastic(t, s, period);
        case Ease::InBack:
            // Dips below 0 before rising: with s = 1.70158, t = 0.5 gives about -0.088.
            return t * t * ((s + 1) * t - s);
        case Ease::OutBack: {
            float u = t - 1;
            return u * u * ((s + 1) * u + s) + 1;
        }
        case Ease::InOutBack: {
            float s2 = s * 1.525f;
            float u = t * 2;
            if (u < 1) return u * u * ((s2 + 1) * u - s2) / 2;
            u -= 2;
            return (u * u * ((s2 + 1) * u + s2) + 2) / 2;
        }
        case Ease::InBounce:
            return 1 - OutBounce(1 - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
        case Ease::Flash:
        case Ease::InFlash:
        case Ease::OutFlash:
        case Ease::InOutFlash:
            return FlashValue(ease, t, s);
    }
    // Every enumerator returns above, so this serves only numbers outside the enumeration.
    return t;
}

template <int N>
float FixedEase(float t, float s, float period) {
    // The ease is a constant here, so once EaseOf is inlined the switch can be resolved at compile
    // time.
    return EaseOf(static_cast<Ease>(N), t, s, period);
}

template <int... N>
constexpr std::array<EaseFunctionPointer, sizeof...(N)> FixedEases(std::integer_sequence<int, N...>) {
    return {&FixedEase<N>...};
}

constexpr auto kFixedEases = FixedEases(std::make_integer_sequence<int, static_cast<int>(kNames.size())>{});

}  // namespace

float EaseValue(Ease ease, float t, float s, float period) {
    return EaseOf(ease, t, s, period);
}

// The range check must come before the cast to size_t, which would turn a negative number into a
// huge index.
EaseFunctionPointer EaseFunctionFor(Ease ease) {
    // A number outside the enumeration evaluates as Linear, as in EaseValue.
    return IsDefinedEase(ease) ? kFixedEases[static_cast<size_t>(ease)]
                               : &FixedEase<static_cast<int>(Ease::Linear)>;
}

}  // namespace platform
