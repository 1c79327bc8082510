/*
 * Checks easing functions and animation curves by their numbers. Eases are first compared with a
 * table of reference values, then the function that EaseFunctionFor picks for an ease is compared
 * with EaseValue, so the table vouches for both ways of computing. Names and numbers are checked
 * to lead back to the same ease. The curve tests build their own keys and check the values
 * between, on and outside them, the ready-made curves, wrapping and key editing. The tests share
 * nothing but the constant table, so their order doesn't matter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "platform/tween/AnimationCurve.h"
#include "platform/tween/Ease.h"

using namespace platform;

namespace {

// One row of the table: the eased value at the start, a quarter, half and the end of the time. The
// quarter matters most, since many InOut eases meet at 0.5 halfway: InOutQuad gives 0.125 there
// and InOutCubic 0.0625.
struct EaseSample {
    Ease ease;
    float at0, at25, at50, at100;
};

// Reference values worked out independently from the closed forms (default
// overshoot 1.70158, elastic period 0.3 or 0.45, two flashes).
const EaseSample kSamples[] = {
    {Ease::Linear, 0.f, 0.25f, 0.5f, 1.f},
    {Ease::InSine, 0.f, 0.076120f, 0.292893f, 1.f},
    {Ease::OutSine, 0.f, 0.382683f, 0.707107f, 1.f},
    {Ease::InOutSine, 0.f, 0.146447f, 0.5f, 1.f},
    {Ease::InQuad, 0.f, 0.0625f, 0.25f, 1.f},
    {Ease::OutQuad, 0.f, 0.4375f, 0.75f, 1.f},
    {Ease::InOutQuad, 0.f, 0.125f, 0.5f, 1.f},
    {Ease::InCubic, 0.f, 0.015625f, 0.125f, 1.f},
    {Ease::OutCubic, 0.f, 0.578125f, 0.875f, 1.f},
    {Ease::InOutCubic, 0.f, 0.0625f, 0.5f, 1.f},
    {Ease::InQuart, 0.f, 0.003906f, 0.0625f, 1.f},
    {Ease::OutQuart, 0.f, 0.683594f, 0.9375f, 1.f},
    {Ease::InOutQuart, 0.f, 0.03125f, 0.5f, 1.f},
    {Ease::InQuint, 0.f, 0.000977f, 0.03125f, 1.f},
    {Ease::OutQuint, 0.f, 0.762695f, 0.96875f, 1.f},
    {Ease::InOutQuint, 0.f, 0.015625f, 0.5f, 1.f},
    {Ease::InExpo, 0.f, 0.005524f, 0.03125f, 1.f},
    {Ease::OutExpo, 0.f, 0.823223f, 0.96875f, 1.f},
    {Ease::InOutExpo, 0.f, 0.015625f, 0.5f, 1.f},
    {Ease::InCirc, 0.f, 0.031754f, 0.133975f, 1.f},
    {Ease::OutCirc, 0.f, 0.661438f, 0.866025f, 1.f},
    {Ease::InOutCirc, 0.f, 0.066987f, 0.5f, 1.f},
    {Ease::InElastic, 0.f, -0.005524f, -0.052884f, 1.f},
    {Ease::OutElastic, 0.f, 0.700844f, 0.978366f, 1.f},
    {Ease::InOutElastic, 0.f, 0.025797f, 0.5f, 1.f},
    {Ease::InBack, 0.f, -0.064137f, -0.087698f, 1.f},
    {Ease::OutBack, 0.f, 0.817410f, 1.087697f, 1.f},
    {Ease::InOutBack, 0.f, -0.099682f, 0.5f, 1.f},
    {Ease::InBounce, 0.f, 0.027344f, 0.234375f, 1.f},
    {Ease::OutBounce, 0.f, 0.472656f, 0.765625f, 1.f},
    {Ease::InOutBounce, 0.f, 0.117188f, 0.5f, 1.f},
    {Ease::Flash, 0.f, 0.75f, 0.5f, 1.f},
    {Ease::InFlash, 0.f, 0.9375f, 0.25f, 1.f},
    {Ease::OutFlash, 0.f, 0.5625f, 0.75f, 1.f},
    {Ease::InOutFlash, 0.f, 0.875f, 0.5f, 1.f},
};

TEST(EaseTest, EveryEaseAtItsSamplePoints) {
    for (const auto& s : kSamples) {
        SCOPED_TRACE(EaseName(s.ease));
        // The table is rounded to six decimals, so the tolerance has to be wider than that
        // rounding.
        EXPECT_NEAR(EaseValue(s.ease, 0.f), s.at0, 1e-5f);
        EXPECT_NEAR(EaseValue(s.ease, 0.25f), s.at25, 1e-5f);
        EXPECT_NEAR(EaseValue(s.ease, 0.5f), s.at50, 1e-5f);
        EXPECT_NEAR(EaseValue(s.ease, 1.f), s.at100, 1e-5f);
    }
    // Every defined ease but Unset is in the table.
    EXPECT_EQ(std::size(kSamples), 35u);
}

TEST(EaseTest, ParametersShapeBackElasticAndFlash) {
    // A larger overshoot dips further below zero.
    EXPECT_LT(EaseValue(Ease::InBack, 0.25f, 3.f), EaseValue(Ease::InBack, 0.25f));
    // With no overshoot the formula is 1 - (1 - t)^3, and 1 - 0.125 is 0.875.
    EXPECT_NEAR(EaseValue(Ease::OutBack, 0.5f, 0.f), 0.875f, 1e-6f) << "no overshoot is a cubic";
    // Amplitude below 1 counts as 1; a longer period wobbles less often.
    EXPECT_FLOAT_EQ(EaseValue(Ease::OutElastic, 0.3f, 0.2f, 0.3f),
                    EaseValue(Ease::OutElastic, 0.3f, 1.f, 0.3f));
    EXPECT_NE(EaseValue(Ease::OutElastic, 0.3f, 1.f, 0.3f), EaseValue(Ease::OutElastic, 0.3f, 1.f, 0.6f));
    // Zero flashes is one plain stroke; three flashes end on the end value too.
    EXPECT_FLOAT_EQ(EaseValue(Ease::OutFlash, 0.5f, 0.f), 0.75f);
    // Three flashes make 2 * 3 + 1 = 7 strokes, going up and down in turn. The count is odd, so
    // the last stroke goes up and ends at 1. The table's two flashes make five strokes: a quarter
    // of the time is 1.25 strokes, a quarter of the way down again, hence 0.75.
    EXPECT_NEAR(EaseValue(Ease::Flash, 1.f / 7.f, 3.f), 1.f, 1e-5f)
        << "first of seven strokes ends at the top";
    EXPECT_NEAR(EaseValue(Ease::Flash, 2.f / 7.f, 3.f), 0.f, 1e-5f) << "then back at the start";
    EXPECT_FLOAT_EQ(EaseValue(Ease::InFlash, 1.f, 3.f), 1.f);
}

TEST(EaseTest, UnsetAndUnknownNumbers) {
    // Unset is not linear: it behaves as OutQuad. A number outside the enum gives the time back
    // unchanged.
    EXPECT_FLOAT_EQ(EaseValue(Ease::Unset, 0.5f), EaseValue(Ease::OutQuad, 0.5f));
    EXPECT_FLOAT_EQ(EaseValue(static_cast<Ease>(99), 0.3f), 0.3f);
    // The first number past InOutFlash, which is 35.
    EXPECT_FALSE(IsDefinedEase(static_cast<Ease>(36)));
    EXPECT_FALSE(IsDefinedEase(static_cast<Ease>(-1)));
    EXPECT_STREQ(EaseName(static_cast<Ease>(99)), "Unknown");
}

TEST(EaseTest, FixedFunctionsGiveEaseValuesBitForBit) {
    // The last two times lie outside 0 to 1, where both ways of computing must still agree.
    const float times[] = {0.f, 0.013f, 0.25f, 0.5f, 0.61f, 0.999f, 1.f, -0.2f, 1.3f};
    const float params[][2] = {
        {kDefaultEaseOvershoot, kDefaultEasePeriod}, {2.5f, 0.2f}, {0.5f, 0.f}, {3.f, 1.f}};
    // The range runs past the defined numbers on both sides, so unknown eases must get a callable
    // function as well and never null.
    for (int n = -1; n <= 37; ++n) {
        const Ease ease = static_cast<Ease>(n);
        const EaseFunctionPointer fixed = EaseFunctionFor(ease);
        ASSERT_NE(fixed, nullptr) << n;
        for (float t : times)
            for (const auto& p : params) {
                const float want = EaseValue(ease, t, p[0], p[1]);
                const float got = fixed(t, p[0], p[1]);
                // Bit for bit: a tween's frame and its jumps must write the same value.
                ASSERT_EQ(std::memcmp(&want, &got, sizeof want), 0)
                    << EaseName(ease) << " (" << n << ") at " << t << ": " << want << " vs " << got;
            }
    }
}

TEST(EaseTest, NamesRoundTripWithStableNumbers) {
    // These numbers are fixed: an ease inserted in the middle of the enum would shift those after
    // it and fail here.
    EXPECT_EQ(static_cast<int>(Ease::Linear), 1);
    EXPECT_EQ(static_cast<int>(Ease::OutBack), 27);
    EXPECT_EQ(static_cast<int>(Ease::InOutFlash), 35);
    for (int n = 0; n <= 35; ++n) {
        Ease e = static_cast<Ease>(n);
        ASSERT_EQ(ParseEase(EaseName(e)), e) << n;
    }
    // Parsing minds the case of letters, and a text that names no ease gives no value rather than
    // a default.
    EXPECT_EQ(ParseEase("outback"), std::nullopt);
    EXPECT_EQ(ParseEase(""), std::nullopt);
}

TEST(AnimationCurveTest, HermiteBetweenKeysAndClampedOutside) {
    // The slopes of a counter curve: (0, 0, 0, 0.15), (0.5, 0.15, 0.6, 0.6), (1, 1, 3, 0).
    AnimationCurve curve{{0, 0, 0, 0.15f}, {0.5f, 0.15f, 0.6f, 0.6f}, {1, 1, 3, 0}};
    EXPECT_FLOAT_EQ(curve.Evaluate(0), 0);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 0.15f);
    EXPECT_FLOAT_EQ(curve.Evaluate(1), 1);
    // Mid first segment: h00*0 + h10*0.15*0.5 + h01*0.15 + h11*0.6*0.5 with u = 0.5.
    EXPECT_NEAR(curve.Evaluate(0.25f), 0.125f * 0.075f + 0.5f * 0.15f - 0.125f * 0.3f, 1e-6f);
    // Second segment: the slopes are the leaving 0.6 of the middle key and the arriving 3 of the
    // last, each scaled by the segment's length of 0.5. The sum is 0.075 + 0.0375 + 0.5 - 0.1875 =
    // 0.425.
    EXPECT_NEAR(curve.Evaluate(0.75f), 0.5f * 0.15f + 0.125f * 0.3f + 0.5f * 1.f - 0.125f * 1.5f, 1e-6f);
    EXPECT_FLOAT_EQ(curve.Evaluate(-3), 0) << "clamped before the first key";
    EXPECT_FLOAT_EQ(curve.Evaluate(7), 1) << "clamped after the last key";
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(0.5f), 0) << "no keys";
    AnimationCurve single{{2, 4}};
    EXPECT_FLOAT_EQ(single.Evaluate(9), 4) << "one key";
}

TEST(AnimationCurveTest, Presets) {
    AnimationCurve easeInOut = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(easeInOut.Evaluate(0.5f), 0.5f);
    // With flat slopes at both ends the curve is u * u * (3 - 2 * u), and 0.0625 * 2.5 = 0.15625.
    EXPECT_NEAR(easeInOut.Evaluate(0.25f), 0.15625f, 1e-6f) << "smoothstep";
    AnimationCurve linear = AnimationCurve::Linear(0, 0, 2, 4);
    EXPECT_FLOAT_EQ(linear.Evaluate(0.5f), 1);
    EXPECT_FLOAT_EQ(linear.Evaluate(1.5f), 3);
    // Start and end both at time 0, value 1: 1 at every time.
    AnimationCurve flat = AnimationCurve::EaseInOut(0, 1, 0, 1);
    // The two keys leave a segment of zero length, which can't be divided by; the times tested lie
    // before, on and after it.
    for (float t : {-1.f, 0.f, 0.3f, 1.f, 5.f}) EXPECT_FLOAT_EQ(flat.Evaluate(t), 1) << t;
    EXPECT_FLOAT_EQ(AnimationCurve::Constant(0, 1, 0.4f).Evaluate(0.7f), 0.4f);
}

TEST(AnimationCurveTest, WrapModesStepsAndKeyEditing) {
    AnimationCurve curve = AnimationCurve::Linear(0, 0, 1, 1);
    curve.SetPostWrapMode(WrapMode::Loop);
    // Loop keeps the part of the time within the one second of keys, 2.25 to 0.25. PingPong runs
    // every other pass backwards, so 1.25 is read at 1 - 0.25 = 0.75.
    EXPECT_NEAR(curve.Evaluate(2.25f), 0.25f, 1e-6f);
    curve.SetPostWrapMode(WrapMode::PingPong);
    EXPECT_NEAR(curve.Evaluate(1.25f), 0.75f, 1e-6f);
    curve.SetPreWrapMode(WrapMode::Loop);
    // Looping before the first key counts back from the end, -0.25 + 1 = 0.75, and does not mirror
    // the time.
    EXPECT_NEAR(curve.Evaluate(-0.25f), 0.75f, 1e-6f);

    AnimationCurve step{{0, 1, 0, INFINITY}, {1, 5, 0, 0}};
    EXPECT_FLOAT_EQ(step.Evaluate(0.99f), 1) << "an infinite tangent holds the value";

    AnimationCurve edited;
    EXPECT_EQ(edited.AddKey(1, 10), 0);
    // AddKey returns the index where the key ends up. The key at time 0 goes in front, which moves
    // the earlier one to index 1.
    EXPECT_EQ(edited.AddKey(0, 0), 0) << "kept sorted";
    EXPECT_EQ(edited.AddKey(1, 3), -1) << "a key at that time exists";
    // Moving the first key to time 2 takes it past the key at time 1, so its index changes.
    // Indexes held from before an edit can't be relied on.
    EXPECT_EQ(edited.MoveKey(0, Keyframe(2, 20)), 1);
    EXPECT_EQ(edited[0].time, 1);
    EXPECT_EQ(edited.MoveKey(5, Keyframe(0, 0)), -1);
    // Two keys are left, so index 1 exists for the first call and is gone for the second.
    EXPECT_TRUE(edited.RemoveKey(1));
    EXPECT_FALSE(edited.RemoveKey(1));
    EXPECT_EQ(edited.length(), 1);
}

}  // namespace
