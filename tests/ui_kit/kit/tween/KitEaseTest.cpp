/*
 * Pins the easing functions to worked numbers: at both ends and the middle, at chosen points
 * between and beyond them, over other ranges, and in their forward and reverse pairing. Functions
 * are looked up by ease value and called with a start, an end and a position. The numeric order of
 * the ease values matters, because several tests cast an index to an ease and one table is laid
 * out in that order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "ui_kit/kit/tween/Ease.h"

namespace {

using kit::Ease;
using kit::EasingFunction;

// Calls the looked-up function without a null check, so it may be used just for eases that are in
// the table.
float Eval(Ease ease, float v) { return EasingFunction::GetEasingFunction(ease)(0.f, 1.f, v); }

TEST(KitEaseTest, EveryEaseAtTheEndsAndTheMiddle) {
    struct Case {
        Ease ease;
        float at0, atHalf, at1;
    };
    // An out form mirrors its in form, so the two middles add up to 1: 0.5 to the fifth is 0.03125
    // for in-quint, and out-quint gives 0.96875. In-out forms cross 0.5 in the middle. Back and
    // elastic leave the 0 to 1 range on purpose, and spring is already past 1 at the middle.
    const Case cases[] = {
        {Ease::EaseInQuad, 0, 0.25f, 1},          {Ease::EaseOutQuad, 0, 0.75f, 1},
        {Ease::EaseInOutQuad, 0, 0.5f, 1},        {Ease::EaseInCubic, 0, 0.125f, 1},
        {Ease::EaseOutCubic, 0, 0.875f, 1},       {Ease::EaseInOutCubic, 0, 0.5f, 1},
        {Ease::EaseInQuart, 0, 0.0625f, 1},       {Ease::EaseOutQuart, 0, 0.9375f, 1},
        {Ease::EaseInOutQuart, 0, 0.5f, 1},       {Ease::EaseInQuint, 0, 0.03125f, 1},
        {Ease::EaseOutQuint, 0, 0.96875f, 1},     {Ease::EaseInOutQuint, 0, 0.5f, 1},
        {Ease::EaseInSine, 0, 0.2928932f, 1},     {Ease::EaseOutSine, 0, 0.7071068f, 1},
        {Ease::EaseInOutSine, 0, 0.5f, 1},
        // No special case at the ends: the in form starts 2^-10 above 0, the out form ends short.
        {Ease::EaseInExpo, 0.0009765625f, 0.03125f, 1},
        {Ease::EaseOutExpo, 0, 0.96875f, 0.9990234f},
        {Ease::EaseInOutExpo, 0.00048828125f, 0.5f, 0.99951172f},
        {Ease::EaseInCirc, 0, 0.1339746f, 1},     {Ease::EaseOutCirc, 0, 0.8660254f, 1},
        {Ease::EaseInOutCirc, 0, 0.5f, 1},        {Ease::Linear, 0, 0.5f, 1},
        {Ease::Spring, 0, 1.0510158f, 1},         {Ease::EaseInBounce, 0, 0.234375f, 1},
        {Ease::EaseOutBounce, 0, 0.765625f, 1},   {Ease::EaseInOutBounce, 0, 0.5f, 1},
        {Ease::EaseInBack, 0, -0.0876975f, 1},    {Ease::EaseOutBack, 0, 1.0876975f, 1},
        {Ease::EaseInOutBack, 0, 0.5f, 1},        {Ease::EaseInElastic, 0, -0.015625f, 1},
        {Ease::EaseOutElastic, 0, 1.015625f, 1},  {Ease::EaseInOutElastic, 0, 0.5f, 1},
    };
    // Adding an ease without adding its row here stops the build.
    static_assert(std::size(cases) == kit::kEaseCount);
    for (const Case& c : cases) {
        SCOPED_TRACE("ease " + std::to_string(static_cast<int>(c.ease)));
        // The ends use the tighter tolerance, fine enough to tell the expo start of 0.0009765625
        // from a true 0.
        EXPECT_NEAR(Eval(c.ease, 0.f), c.at0, 1e-6f);
        EXPECT_NEAR(Eval(c.ease, 0.5f), c.atHalf, 1e-5f);
        EXPECT_NEAR(Eval(c.ease, 1.f), c.at1, 1e-6f);
    }
}

TEST(KitEaseTest, SettledDetailsAwayFromTheMiddle) {
    struct Case {
        const char* what;
        Ease ease;
        float v, expected;
    };
    // In the first half an in-out form is its in form at double speed and half height. For bounce
    // at 0.25 that is 0.234375 / 2 = 0.1171875, and at 0.75 it is 1 minus that, 0.8828125. Back is
    // the exception, because its in-out form uses a larger overshoot factor than the plain in
    // form. The bounce edges check that neighbouring segments meet at 1 without a jump.
    const Case cases[] = {
        // In-out Back overshoots with 1.70158 * 1.525.
        {"in-out back", Ease::EaseInOutBack, 0.25f, -0.0996818f},
        // Period 0.3 in the in-out form too (0.45 would give +0.01197 here).
        {"in-out elastic period", Ease::EaseInOutElastic, 0.25f, -0.0078125f},
        {"in-out elastic late", Ease::EaseInOutElastic, 0.75f, 1.0078125f},
        {"in-out expo quarter", Ease::EaseInOutExpo, 0.25f, 0.015625f},
        {"spring quarter", Ease::Spring, 0.25f, 0.6633367f},
        // Out-bounce segments: each one's middle, and 1 at every boundary.
        {"bounce seg 2 middle", Ease::EaseOutBounce, 1.5f / 2.75f, 0.75f},
        {"bounce seg 3 middle", Ease::EaseOutBounce, 2.25f / 2.75f, 0.9375f},
        {"bounce seg 4 middle", Ease::EaseOutBounce, 2.625f / 2.75f, 0.984375f},
        {"bounce edge 1", Ease::EaseOutBounce, 1.f / 2.75f, 1.f},
        {"bounce edge 2", Ease::EaseOutBounce, 2.f / 2.75f, 1.f},
        {"bounce edge 3", Ease::EaseOutBounce, 2.5f / 2.75f, 1.f},
        {"in bounce mirrors out", Ease::EaseInBounce, 1.f - 1.5f / 2.75f, 0.25f},
        {"in-out bounce first half", Ease::EaseInOutBounce, 0.25f, 0.1171875f},
        {"in-out bounce second half", Ease::EaseInOutBounce, 0.75f, 0.8828125f},
        // Only Linear and Spring clamp; the others evaluate what they are given.
        {"linear clamps below", Ease::Linear, -0.5f, 0.f},
        {"linear clamps above", Ease::Linear, 1.5f, 1.f},
        {"spring clamps above", Ease::Spring, 1.5f, 1.f},
        {"quad does not clamp", Ease::EaseInQuad, 2.f, 4.f},
        {"cubic does not clamp", Ease::EaseOutCubic, -1.f, -7.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Out-cubic at -1 shows the formula running on unclamped: (-1 - 1) cubed plus 1 is -7.
        EXPECT_NEAR(Eval(c.ease, c.v), c.expected, 1e-5f);
    }
}

TEST(KitEaseTest, StartAndEndScaleTheResult) {
    // The kit calls with 0 and 1, but the functions honour any range, also a falling one.
    EXPECT_NEAR(EasingFunction::GetEasingFunction(Ease::EaseInQuad)(10.f, 20.f, 0.5f), 12.5f, 1e-5f);
    // The falling range works with a negative distance: 4 + (2 - 4) * 0.765625 = 2.46875.
    EXPECT_NEAR(EasingFunction::GetEasingFunction(Ease::EaseOutBounce)(4.f, 2.f, 0.5f), 2.46875f, 1e-5f);
    // Elastic must land exactly on the end and start values, with no trace of its swing left over.
    EXPECT_FLOAT_EQ(EasingFunction::GetEasingFunction(Ease::EaseOutElastic)(3.f, -1.f, 1.f), -1.f);
    EXPECT_FLOAT_EQ(EasingFunction::GetEasingFunction(Ease::EaseInElastic)(3.f, -1.f, 0.f), 3.f);
}

// In and out forms swap places, while in-out forms, Linear and Spring are their own partners. The
// partner table is positional, so inserting or reordering an ease means changing it in step.
TEST(KitEaseTest, ReversePartners) {
    // Index = the ease, value = its partner.
    const Ease partner[kit::kEaseCount] = {
        Ease::EaseOutQuad,  Ease::EaseInQuad,     Ease::EaseInOutQuad,   Ease::EaseOutCubic,
        Ease::EaseInCubic,  Ease::EaseInOutCubic, Ease::EaseOutQuart,    Ease::EaseInQuart,
        Ease::EaseInOutQuart, Ease::EaseOutQuint, Ease::EaseInQuint,     Ease::EaseInOutQuint,
        Ease::EaseOutSine,  Ease::EaseInSine,     Ease::EaseInOutSine,   Ease::EaseOutExpo,
        Ease::EaseInExpo,   Ease::EaseInOutExpo,  Ease::EaseOutCirc,     Ease::EaseInCirc,
        Ease::EaseInOutCirc, Ease::Linear,        Ease::Spring,          Ease::EaseOutBounce,
        Ease::EaseInBounce, Ease::EaseInOutBounce, Ease::EaseOutBack,    Ease::EaseInBack,
        Ease::EaseInOutBack, Ease::EaseOutElastic, Ease::EaseInElastic,  Ease::EaseInOutElastic,
    };
    for (std::int32_t i = 0; i < kit::kEaseCount; ++i) {
        SCOPED_TRACE("ease " + std::to_string(i));
        const auto ease = static_cast<Ease>(i);
        // Two failed lookups would both be null and compare equal below, so a missing function has
        // to stop the test first.
        ASSERT_NE(EasingFunction::GetEasingFunction(ease), nullptr);
        // Function pointers are compared here, not results: the reverse lookup must hand back the
        // partner's own function.
        EXPECT_EQ(EasingFunction::GetEasingFunctionReverse(ease), EasingFunction::GetEasingFunction(partner[i]));
        EXPECT_EQ(kit::GetEasingFunctionReverse(ease), EasingFunction::GetEasingFunctionReverse(ease));
    }
    // Distinct functions per value: a table entry copied twice would pass the partner check.
    for (std::int32_t i = 0; i < kit::kEaseCount; ++i)
        for (std::int32_t j = i + 1; j < kit::kEaseCount; ++j)
            EXPECT_NE(EasingFunction::GetEasingFunction(static_cast<Ease>(i)),
                      EasingFunction::GetEasingFunction(static_cast<Ease>(j)))
                << i << " and " << j;
}

TEST(KitEaseTest, ValuesOutsideTheTableHaveNoFunction) {
    // 32 is the first value past the table and -1 the first below it. Both lookups answer with
    // null for such values, so a caller has to check before calling the result.
    for (std::int32_t v : {-1, 32, 1000}) {
        EXPECT_EQ(EasingFunction::GetEasingFunction(static_cast<Ease>(v)), nullptr) << v;
        EXPECT_EQ(EasingFunction::GetEasingFunctionReverse(static_cast<Ease>(v)), nullptr) << v;
    }
}

}  // namespace
