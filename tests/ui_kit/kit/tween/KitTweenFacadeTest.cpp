/*
 * Runs the Tween functions against a live engine and real transforms, checking when callbacks come
 * and which values reach the target. A call starts a tween, and engine ticks then step it in
 * scaled steps chosen by the test. Tweens started in one test share a manager, so tests that loop
 * over cases let one case finish, or kill it, before the next begins. Many callbacks write to
 * locals by reference, which is a further reason not to leave a tween running past its case.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Transform.h"
#include "platform/ui/RectTransform.h"
#include "ui_kit/kit/tween/Tween.h"
#include "ui_kit/kit/tween/TweenManager.h"

namespace {

using kit::Tween;
using kit::TweenCore;
using kit::TweenManager;
using platform::GameObject;
using platform::RectTransform;
using platform::Transform;
using platform::Vector2;
using platform::Vector3;

class KitTweenFacadeTest : public ::testing::Test {
  protected:
    void Steps(int n, float seconds) {
        for (int i = 0; i < n; ++i) engine.Tick(seconds);
    }
    // Current is null while no manager exists, and that counts as no active tweens.
    int Active() { return TweenManager::Current() ? TweenManager::Current()->ActiveCount() : 0; }

    // Declared before the engine, so it is destroyed after it and outlives whatever the engine
    // still logs on shutdown.
    platform::ScopedLogCapture capture;
    platform::Engine engine;
};

TEST_F(KitTweenFacadeTest, WaitFrameCallsBackAtTheCountedStep) {
    struct Case {
        int frames;
        int firesAtStep;
    };
    // Waits of 0 and -4 frames behave like 1: the callback comes in the first step, never inside
    // the call itself.
    for (const Case c : {Case{0, 1}, Case{1, 1}, Case{3, 3}, Case{-4, 1}}) {
        SCOPED_TRACE(c.frames);
        // The loop below counts with this same variable, so the callback can note the step it ran
        // in. A callback made during WaitFrame would note 0.
        int step = 0, firedAt = 0, fired = 0;
        Tween::WaitFrame(c.frames, [&] {
            firedAt = step;
            ++fired;
        });
        for (step = 1; step <= 6; ++step) engine.Tick(0.25f);
        EXPECT_EQ(firedAt, c.firesAtStep);
        EXPECT_EQ(fired, 1);
        EXPECT_EQ(Active(), 0) << "the frame wait killed itself";
    }
}

TEST_F(KitTweenFacadeTest, TimerFiresOnceAStepAtMostAndCarriesTheRest) {
    struct Case {
        float interval, step;
        std::vector<int> firingSteps;
    };
    // In the first row the timer holds 0.25, then 0.5, which fires and leaves 0.125. Step 3 brings
    // it to 0.375, which fires and leaves 0, and the pattern repeats from there.
    const Case cases[] = {
        // 0.375 s over 0.25 s steps: the remainder carries, so firings come at 2, 3, 5, 6, 8.
        {0.375f, 0.25f, {2, 3, 5, 6, 8}},
        // Shorter than a step: one firing a step, never two.
        {0.125f, 0.25f, {1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interval);
        std::vector<int> fired;
        int step = 0, ended = 0;
        // A result of 1 keeps the timer going, so within these steps the end callback has no
        // reason to run.
        Tween::Timer(
            c.interval, [&] { fired.push_back(step); return 1.f; }, [&] { ++ended; });
        for (step = 1; step <= 8; ++step) engine.Tick(c.step);
        EXPECT_EQ(fired, c.firingSteps);
        EXPECT_EQ(ended, 0) << "the timer ends only through its function";
        TweenManager& manager = *TweenManager::Current();
        // This timer would run on into the next case and write to locals that are gone, so it is
        // killed by hand. It is the one active tween, hence index 0. The tick of no length then
        // gives the manager a frame in which to release the slot.
        manager.Kill(manager.Get(manager.ActiveIndices().at(0)));
        engine.Tick(0.f);
        ASSERT_EQ(manager.ActiveCount(), 0);
    }
}

TEST_F(KitTweenFacadeTest, TimerEndsWhenItsFunctionReturnsZero) {
    int ticks = 0, ended = 0;
    // The first two calls return 1 and the third returns 0, which ends the timer. The remaining
    // seven steps must add neither a tick nor a second end call.
    Tween::Timer(
        0.25f, [&] { return ++ticks < 3 ? 1.f : 0.f; }, [&] { ++ended; });
    Steps(10, 0.25f);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(Active(), 0);
}

TEST_F(KitTweenFacadeTest, ShakeDrawsThreeSharedNumbersPerStepAndFadesAtBothEnds) {
    platform::Random::InitState(7);
    std::vector<float> expectedDraws;
    // Four steps with three axes use twelve numbers. They are drawn ahead from seed 7, and the
    // reseed below lets the shake draw the same ones again.
    for (int i = 0; i < 12; ++i) expectedDraws.push_back(platform::Random::Range(-1.f, 1.f));
    platform::Random::InitState(7);

    std::vector<Vector3> offsets;
    int completed = 0;
    Tween::Shake(1.f, 2.f, [&](Vector3 v) { offsets.push_back(v); }, [&] { ++completed; });
    // The fourth step reaches progress 1 and completes the shake, so the fifth must report nothing
    // more.
    Steps(5, 0.25f);
    ASSERT_EQ(offsets.size(), 4u);
    EXPECT_EQ(completed, 1);
    const float progress[] = {0.25f, 0.5f, 0.75f, 1.f};
    for (size_t k = 0; k < 4; ++k) {
        // The strength follows a half sine wave: about 1.414 at progress 0.25, the full 2 at 0.5
        // and nearly 0 at 1. Draws are used in the order x, y, z.
        const float a = std::sin(3.14159265f * progress[k]) * 2.f;
        EXPECT_NEAR(offsets[k].x, a * expectedDraws[3 * k], 1e-5f) << k;
        EXPECT_NEAR(offsets[k].y, a * expectedDraws[3 * k + 1], 1e-5f) << k;
        EXPECT_NEAR(offsets[k].z, a * expectedDraws[3 * k + 2], 1e-5f) << k;
    }
    EXPECT_LT(glm::length(offsets[3]), 1e-5f) << "the last step, at progress 1, is (nearly) still";

    // Without a vector callback the shared generator is left alone.
    platform::Random::InitState(7);
    // The completion still has to come. The next draw must be the first number of seed 7, which
    // proves that the shake took none.
    Tween::Shake(1.f, 2.f, nullptr, [&] { ++completed; });
    Steps(5, 0.25f);
    EXPECT_EQ(completed, 2);
    EXPECT_FLOAT_EQ(platform::Random::Range(-1.f, 1.f), expectedDraws[0]);
}

TEST_F(KitTweenFacadeTest, SingleAxisKeepsTheOtherComponentsAsReadAtTheCall) {
    Transform& t = GameObject::Create("Piece")->transform();
    t.SetLocalPosition({1, 2, 3});
    // Writes the whole position on its steps, using the y and z it read here. The outside change
    // to 9 and -4 is therefore overwritten with 2 and 3.
    Tween::LocalPositionX(&t, 5.f, 1.f);
    Steps(2, 0.25f);
    t.SetLocalPosition({t.localPosition().x, 9, -4});  // someone else moves y and z meanwhile
    Steps(3, 0.25f);
    EXPECT_EQ(t.localPosition(), Vector3(5, 2, 3));
}

TEST_F(KitTweenFacadeTest, ToFormsReadTheirStartAtTheCall) {
    Transform& t = GameObject::Create("Piece")->transform();
    // Starts from the default scale of 1, so halfway to 3 is 2. A start read at the first step
    // would be 0 and give 1.5.
    Tween::LocalScale(&t, Vector3(3, 3, 3), 1.f);
    t.SetLocalScale({0, 0, 0});  // after the call: not the start
    engine.Tick(0.5f);
    EXPECT_EQ(t.localScale(), Vector3(2, 2, 2));
}

TEST_F(KitTweenFacadeTest, FloatLerpOvershootsWhereVectorLerpsStop) {
    float floatMax = 0.f, vec3Max = 0.f, vec2Max = 0.f;
    Tween::Lerp(0.f, 1.f, 1.f, [&](float v) { floatMax = std::max(floatMax, v); }).Ease(kit::Ease::EaseOutBack);
    Tween::Lerp(Vector3(0), Vector3(1), 1.f, [&](Vector3 v) { vec3Max = std::max(vec3Max, v.x); })
        .Ease(kit::Ease::EaseOutBack);
    Tween::Lerp(Vector2(0), Vector2(1), 1.f, [&](Vector2 v) { vec2Max = std::max(vec2Max, v.y); })
        .Ease(kit::Ease::EaseOutBack);
    // Ten steps of 0.125 cover the whole second and sample progress 0.5, where out-back is near
    // 1.088. The float passes that on, while both vector lerps are held at their end.
    Steps(10, 0.125f);
    EXPECT_GT(floatMax, 1.05f);
    EXPECT_FLOAT_EQ(vec3Max, 1.f);
    EXPECT_FLOAT_EQ(vec2Max, 1.f);
}

TEST_F(KitTweenFacadeTest, EachPropertyMemberDrivesItsOwnProperty) {
    // The object sits under a moved, turned parent, so local and world values differ and a
    // member wired to the wrong property shows.
    auto* parent = GameObject::CreateWith<RectTransform>("Parent");
    parent->transform().SetLocalPosition({10, 0, 0});
    parent->transform().SetLocalEulerAngles({0, 0, 90});
    auto* go = GameObject::CreateWith<RectTransform>("Item", &parent->transform());
    auto* rt = static_cast<RectTransform*>(&go->transform());

    // The start function is called when its row runs, so forms without a given start read what the
    // object holds at that moment.
    struct Case {
        const char* member;
        std::function<void()> start;
        std::function<Vector3()> read;
        Vector3 expected;
    };
    const Vector3 v3(1, 2, 3);
    const Vector2 v2(0.25f, 0.75f);
    auto xy = [](Vector2 v) { return Vector3(v, 0); };
    // The order of the rows matters, since they share one object and some expect what an earlier
    // row left. LocalPositionZ relies on x = 1 and y = 2 from LocalPosition, PositionY on x and z
    // from Position, and AnchoredPositionX on y = 2 from AnchoredPosition3D. Under the parent
    // turned by 90 degrees, the world angle of 135 is a local 45.
    const Case cases[] = {
        {"LocalPosition", [&] { Tween::LocalPosition(rt, Vector3(0), v3, 1.f); }, [&] { return rt->localPosition(); }, v3},
        {"LocalPositionZ", [&] { Tween::LocalPositionZ(rt, 7.f, 1.f); }, [&] { return rt->localPosition(); }, {1, 2, 7}},
        {"Position", [&] { Tween::Position(rt, v3, 1.f); }, [&] { return rt->position(); }, v3},
        {"PositionY", [&] { Tween::PositionY(rt, 0.f, -6.f, 1.f); }, [&] { return rt->position(); }, {1, -6, 3}},
        {"LocalEulerAngles", [&] { Tween::LocalEulerAngles(rt, Vector3(0, 0, 30), 1.f); },
         [&] { return rt->localEulerAngles(); }, {0, 0, 30}},
        {"EulerAnglesZ", [&] { Tween::EulerAnglesZ(rt, 135.f, 1.f); }, [&] { return rt->eulerAngles(); }, {0, 0, 135}},
        {"LocalScaleY", [&] { Tween::LocalScaleY(rt, 4.f, 1.f); }, [&] { return rt->localScale(); }, {1, 4, 1}},
        {"AnchoredPosition3D", [&] { Tween::AnchoredPosition3D(rt, v3, 1.f); }, [&] { return rt->anchoredPosition3D(); }, v3},
        {"AnchoredPositionX", [&] { Tween::AnchoredPositionX(rt, -5.f, 1.f); },
         [&] { return xy(rt->anchoredPosition()); }, {-5, 2, 0}},
        {"AnchorMax", [&] { Tween::AnchorMax(rt, Vector2(1), 1.f); }, [&] { return xy(rt->anchorMax()); }, {1, 1, 0}},
        {"AnchorMin", [&] { Tween::AnchorMin(rt, v2, 1.f); }, [&] { return xy(rt->anchorMin()); }, xy(v2)},
        {"PivotY", [&] { Tween::PivotY(rt, 0.f, 1.f); }, [&] { return xy(rt->pivot()); }, {0.5f, 0, 0}},
        {"SizeDelta", [&] { Tween::SizeDelta(rt, Vector2(10), Vector2(40, 30), 1.f); }, [&] { return xy(rt->sizeDelta()); },
         {40, 30, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        c.start();
        // 1.25 seconds outlast the tween of 1 second, so it has stopped writing before the next
        // row starts.
        Steps(5, 0.25f);
        const Vector3 got = c.read();
        EXPECT_NEAR(got.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(got.y, c.expected.y, 1e-3f);
        EXPECT_NEAR(got.z, c.expected.z, 1e-3f);
    }
}

TEST_F(KitTweenFacadeTest, ADestroyedTargetEndsItsTweenWithALoggedError) {
    auto* go = GameObject::Create("Piece");
    int others = 0;
    Tween::LocalPosition(&go->transform(), Vector3(5), 1.f);
    Tween::Progress(1.f, [&](float) { ++others; });
    engine.Tick(0.25f);
    // Destroyed between two steps, so the next step finds the target gone. That must end this
    // tween with a single log entry and leave its neighbour running, which reports at 0.25, 0.5,
    // 0.75 and 1.
    platform::Object::DestroyImmediate(go);
    Steps(4, 0.25f);
    EXPECT_EQ(others, 4);
    EXPECT_EQ(capture->CountContaining("the target was destroyed"), 1);
    EXPECT_EQ(Active(), 0);

    // No target at the call: no tween, a default handle.
    EXPECT_EQ(Tween::LocalScaleX(nullptr, 1.f, 1.f).ID, 0);
    // The default handle has ID 0, and the error names the member that was called.
    EXPECT_TRUE(capture->Contains(platform::LogType::Error, "Tween.LocalScaleX: no target"));
}

}  // namespace
