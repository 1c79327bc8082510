/*
 * Builds float, vector and colour blocks by hand, without a director, and checks the value they
 * give at chosen progress points. A test fills in start, end, ease and type, calls UpdateFunc with
 * the direction, and then samples with Process, which relies on what UpdateFunc picked. Type 0
 * follows the ease and type 1 the curve. Results are mostly compared as shares of the way from
 * start to end, so one table of numbers can serve blocks of different value types.
 */
#include <gtest/gtest.h>

#include "platform/engine/Debug.h"
#include "ui_kit/kit/timeline/TimelineData.h"

namespace {

using kit::Ease;
using kit::Timeline::ColorData;
using kit::Timeline::FloatData;
using kit::Timeline::VectorData;
using platform::AnimationCurve;
using platform::Keyframe;
using platform::Vector3;

// Every block from 10 to 20 (vectors on x, colours on red from 0.1 to 0.9 on a 0..1 scale).
FloatData Float(Ease ease, int type = 0) {
    FloatData d;
    d.start = 10, d.end = 20, d.ease = ease, d.type = type;
    return d;
}
VectorData Vec(Ease ease, int type = 0) {
    VectorData d;
    d.start = Vector3(10, 0, 0), d.end = Vector3(20, 0, 0), d.ease = ease, d.type = type;
    return d;
}
ColorData Col(Ease ease, int type = 0) {
    ColorData d;
    d.start = platform::Color(0.1f, 0, 0, 1), d.end = platform::Color(0.9f, 0, 0, 1), d.ease = ease, d.type = type;
    return d;
}
// The three blocks' values mapped back to the 0..1 share of the way from start to end.
float ShareF(const FloatData& d, float p) { return (d.Process(p) - 10.f) / 10.f; }
float ShareV(const VectorData& d, float p) { return (d.Process(p).x - 10.f) / 10.f; }
// Red spans 0.8 here, not 1, hence the divisor: a red of 0.15 is a share of (0.15 - 0.1) / 0.8 =
// 0.0625.
float ShareC(const ColorData& d, float p) { return (d.Process(p).r - 0.1f) / 0.8f; }

TEST(TimelineDataTest, ReverseAndClampRulesDifferPerBlock) {
    // EaseInQuad at progress 0.25: forward 0.0625. Reversed, the function is EaseOutQuad
    // (0.4375); FloatData and ColorData then turn it around (1 - q), VectorData does not.
    struct Case {
        const char* name;
        Ease ease;
        bool reverse;
        float progress;
        float floatShare, vectorShare, colorShare;
    } cases[] = {
        {"forward in-quad", Ease::EaseInQuad, false, 0.25f, 0.0625f, 0.0625f, 0.0625f},
        {"reverse in-quad", Ease::EaseInQuad, true, 0.25f, 0.5625f, 0.4375f, 0.5625f},
        {"reverse at 1", Ease::EaseInQuad, true, 1.f, 0.f, 1.f, 0.f},
        {"reverse at 0", Ease::EaseInQuad, true, 0.f, 1.f, 0.f, 1.f},
    };
    // For the second row the out-quad gives 1 - 0.75 * 0.75 = 0.4375, so the vector reads x =
    // 14.375 while the float turns it to 0.5625 and reads 15.625. At progress 1 a reversed float
    // is back at its start, but a reversed vector has arrived at its end.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto f = Float(c.ease);
        auto v = Vec(c.ease);
        auto k = Col(c.ease);
        f.UpdateFunc(c.reverse), v.UpdateFunc(c.reverse), k.UpdateFunc(c.reverse);
        EXPECT_NEAR(ShareF(f, c.progress), c.floatShare, 1e-5);
        EXPECT_NEAR(ShareV(v, c.progress), c.vectorShare, 1e-5);
        EXPECT_NEAR(ShareC(k, c.progress), c.colorShare, 1e-5);
    }
}

TEST(TimelineDataTest, OvershootingEasePassesTheEndOnlyForFloats) {
    auto f = Float(Ease::EaseOutBack);
    auto v = Vec(Ease::EaseOutBack);
    auto k = Col(Ease::EaseOutBack);
    f.UpdateFunc(false), v.UpdateFunc(false), k.UpdateFunc(false);
    // The walk takes 21 samples 0.05 apart. Out-back is already near 1.088 at progress 0.5, so the
    // float maximum clears 1.05 easily. Vector and colour stop at the end value, so their maximum
    // is 1, reached at the latest by the sample at progress 1.
    float maxF = 0, maxV = 0, maxC = 0;
    for (int i = 0; i <= 20; ++i) {
        const float p = i / 20.f;
        maxF = std::max(maxF, ShareF(f, p));
        maxV = std::max(maxV, ShareV(v, p));
        maxC = std::max(maxC, ShareC(k, p));
    }
    EXPECT_GT(maxF, 1.05f);
    EXPECT_FLOAT_EQ(maxV, 1.f);
    EXPECT_NEAR(maxC, 1.f, 1e-5);
}

TEST(TimelineDataTest, TypeOtherThanEaseOrCurveHoldsTheStart) {
    // Type 2 selects neither ease nor curve. The value must stay at the start even at progress 1,
    // although a valid Linear ease is set.
    auto f = Float(Ease::Linear, 2);
    auto v = Vec(Ease::Linear, 2);
    auto k = Col(Ease::Linear, 2);
    f.UpdateFunc(false), v.UpdateFunc(false), k.UpdateFunc(false);
    for (float p : {0.f, 0.5f, 1.f}) {
        EXPECT_FLOAT_EQ(f.Process(p), 10.f);
        EXPECT_FLOAT_EQ(v.Process(p).x, 10.f);
        EXPECT_FLOAT_EQ(k.Process(p).r, 0.1f);
    }
}

TEST(TimelineDataTest, ReversedCurveIsAMirroredCopy) {
    // Equal tangents of 1 make this a straight line, so Evaluate(0.3) is 0.3 and the mirrored
    // values are easy to work out.
    const AnimationCurve rising({Keyframe(0, 0, 0, 1), Keyframe(1, 1, 1, 0)});
    auto f = Float(Ease::Linear, 1);
    auto v = Vec(Ease::Linear, 1);
    f.curve = rising, v.curve = rising;
    f.UpdateFunc(true), v.UpdateFunc(true);

    EXPECT_EQ(f.curve, rising);  // the authored curve is untouched
    // Mirroring in time swaps the key order, and a slope of 1 becomes -1. The in tangent of the
    // old last key therefore turns into the out tangent of the new first key.
    EXPECT_FLOAT_EQ(f.FinalCurve[0].value, 1.f);
    EXPECT_FLOAT_EQ(f.FinalCurve[0].outTangent, -1.f);
    EXPECT_FLOAT_EQ(f.FinalCurve[1].inTangent, -1.f);
    // FloatData retraces the forward run (mirror, then 1 - q); VectorData runs start to end.
    for (float p : {0.f, 0.3f, 1.f}) {
        // At p = 0.3 the mirrored curve gives 0.7. The float turns that back to 0.3, while the
        // vector keeps 0.7.
        EXPECT_NEAR(ShareF(f, p), rising.Evaluate(p), 1e-5);
        EXPECT_NEAR(ShareV(v, p), 1.f - rising.Evaluate(p), 1e-5);
    }
}

TEST(TimelineDataTest, DefaultBlockCurveGivesOneEverywhere) {
    auto f = FloatData::Default();
    // With a share of 1 at any progress the block sits on its end value from the first sample, so
    // both reads below give 5.
    f.end = 5, f.type = 1;
    f.UpdateFunc(false);
    EXPECT_FLOAT_EQ(f.Process(0.f), 5.f);
    EXPECT_FLOAT_EQ(f.Process(0.7f), 5.f);
    EXPECT_EQ(ColorData::Default().start, platform::Color::white());
}

TEST(TimelineDataTest, RememberedStartWinsUntilForgotten) {
    auto v = Vec(Ease::Linear);
    // Halfway from the remembered 0 to 20 is 10. The authored start would give 15 there and the
    // later 99 would give 59.5, so the check tells the three apart.
    v.OverrideStartPosition(Vector3(0, 0, 0));
    v.UpdateFunc(false);
    v.OverrideStartPosition(Vector3(99, 0, 0));  // already remembered: ignored
    EXPECT_FLOAT_EQ(v.Process(0.5f).x, 10.f);
    v.ResetOverrideStart();
    v.UpdateFunc(false);
    EXPECT_FLOAT_EQ(v.Process(0.f).x, 10.f);  // back to the authored start
}

TEST(TimelineDataTest, EaseWithoutFunctionLogsAndHoldsTheStart) {
    platform::ScopedLogCapture log;
    // 40 lies past the last ease. The lookup finds nothing, and UpdateFunc must survive that and
    // leave a block that Process can still be called on.
    auto f = Float(static_cast<Ease>(40));
    f.UpdateFunc(false);
    EXPECT_FLOAT_EQ(f.Process(0.5f), 10.f);
    EXPECT_TRUE(log->Contains(platform::LogType::Error, "has no easing function"));
}

}  // namespace
