/*
 * Pins how the manager steps tweens, orders their callbacks, hands out pool slots and treats
 * handles whose tween has ended. Many tests record callbacks into one string with a bar after each
 * frame, so a single comparison covers the values, their order and the frame they came in. Slots
 * are reused, so a handle's index alone does not identify a tween. A killed tween gives its slot
 * back during a frame and not inside Kill, which is why several tests step once before looking at
 * the pool.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "ui_kit/kit/tween/Tween.h"
#include "ui_kit/kit/tween/TweenManager.h"

namespace {

using kit::Tween;
using kit::TweenCore;
using kit::TweenManager;

// Three significant digits keep the expected strings short: 0.125 prints as "0.125" and 1 as "1".
std::string Num(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3g", v);
    return text;
}

class KitTweenManagerTest : public ::testing::Test {
  protected:
    // A tween that writes "u<t> p<p> c" per callback into log, one "|" per frame.
    TweenCore Recorded(float duration, float delay = 0.f) {
        // The callbacks are added after the tween is made, which loses nothing because stepping
        // happens in a tick. They refer to the fixture's log through this.
        return Tween::Progress(duration, [this](float p) { log += "p" + Num(p) + " "; })
            .Delay(delay)
            .OnUpdate([this](float t) { log += "u" + Num(t) + " "; })
            .OnComplete([this] { log += "c "; });
    }
    void Step(float seconds) {
        engine.Tick(seconds);
        log += "|";
    }
    // Dereferences the instance unchecked, so it is for tests that count on a manager being there.
    TweenManager& Manager() { return *TweenManager::Instance(); }

    platform::ScopedLogCapture capture;
    platform::Engine engine;
    std::string log;
};

TEST_F(KitTweenManagerTest, StepsReportUpdateProgressCompletionInOrder) {
    struct Case {
        const char* what;
        float duration, delay;
        std::vector<float> steps;
        const char* expected;
    };
    // The time in "u" counts from the end of the delay and is not capped, while progress stops at
    // 1. With a delay of 0.5, steps of 0.25 and 0.5 give 0.75 - 0.5 = 0.25, and one more second
    // gives u1.25 but p1. A tween of zero length is silent without a delay, yet with one it
    // reports progress 1 and completes.
    const Case cases[] = {
        {"zero length ends silently", 0.f, 0.f, {0.25f, 0.25f}, "||"},
        {"negative length ends silently", -1.f, 0.5f, {0.25f, 0.5f}, "||"},
        {"zero duration after a delay reports 1 and completes", 0.f, 0.25f, {0.125f, 0.25f}, "|u0.125 p1 c |"},
        {"delay exactly met by a zero duration", 0.f, 0.5f, {0.25f, 0.25f}, "|u0 p1 c |"},
        {"first t after the delay is the overshoot of the step", 1.f, 0.5f, {0.25f, 0.5f, 1.f},
         "|u0.25 p0.25 |u1.25 p1 c |"},
        {"a long step reports 1, completes once, then nothing", 1.f, 0.f, {0.25f, 2.f, 0.25f},
         "u0.25 p0.25 |u2.25 p1 c ||"},
        {"completion in the step that reaches the end exactly", 0.5f, 0.f, {0.25f, 0.25f, 0.25f},
         "u0.25 p0.5 |u0.5 p1 c ||"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Rows share the log, so a tween still alive from the row before would spoil the next
        // comparison. The count at the end of the loop guards against that.
        log.clear();
        Recorded(c.duration, c.delay);
        for (float s : c.steps) Step(s);
        EXPECT_EQ(log, c.expected);
        EXPECT_EQ(Manager().ActiveCount(), 0) << "the slot is released after its tween ended";
    }
}

TEST_F(KitTweenManagerTest, WaitOfZeroNeverCallsBack) {
    int called = 0;
    Tween::Wait(0.f, [&] { ++called; });
    // Adding 10 instead of 1 shows which of the two waits called back.
    Tween::Wait(0.25f, [&] { called += 10; });
    engine.RunFrames(30);
    EXPECT_EQ(called, 10);
}

TEST_F(KitTweenManagerTest, KilledFromItsOwnUpdateStillProgressesAndCompletesThatStep) {
    TweenCore handle = Recorded(0.25f);
    // This callback joins the one from Recorded and does not replace it, as "u0.5" still appears
    // in the log. The step of 0.5 passes the end at 0.25, so progress and completion belong to the
    // step in which the kill happens.
    handle.OnUpdate([&](float) { Tween::Kill(handle); });
    Step(0.5f);
    Step(0.5f);
    EXPECT_EQ(log, "u0.5 p1 c ||");

    // Killed by its completion: nothing is left pending and the slot comes back.
    log.clear();
    TweenCore other = Recorded(0.25f);
    other.OnComplete([&] { Tween::Kill(other); });
    Step(0.25f);
    Step(0.25f);
    EXPECT_EQ(log, "u0.25 p1 c ||");
    EXPECT_EQ(Manager().ActiveCount(), 0);
    // The tween ended both by completing and by being killed. Equal counts show that its slot went
    // back exactly once.
    EXPECT_EQ(Manager().FreeCount(), Manager().Capacity());
}

TEST_F(KitTweenManagerTest, KillRunsNoCallbackAndDoesNotShiftTheLoop) {
    // The first tween kills the second during the stepping loop; the third must still step.
    std::vector<int> stepped;
    // Declared before the first tween so that its callback can refer to it, and filled in before
    // any step runs.
    TweenCore second;
    Tween::Progress(1.f, [&](float) {
        stepped.push_back(1);
        Tween::Kill(second);
    });
    second = Tween::Progress(1.f, [&](float) { stepped.push_back(2); }).OnComplete([&] { stepped.push_back(-2); });
    Tween::Progress(1.f, [&](float) { stepped.push_back(3); });
    Step(0.25f);
    // Long enough to finish all three. A -2 in the list would mean that the killed tween still
    // completed.
    Step(2.f);
    EXPECT_EQ(stepped, (std::vector<int>{1, 3, 1, 3}));
}

TEST_F(KitTweenManagerTest, PoolHandsOutLowFirstThenDoublesHighestFirst) {
    std::vector<int> indices;
    // The first ten fill slots 0 to 9. The eleventh doubles the pool to 20, and the new slots are
    // handed out from the top, hence 19 and 18.
    for (int i = 0; i < 12; ++i) indices.push_back(Tween::Wait(1.f, nullptr).Index);
    EXPECT_EQ(indices, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 19, 18}));
    EXPECT_EQ(Manager().Capacity(), 20);
    EXPECT_EQ(Tween::Wait(1.f, nullptr).ID, 13) << "ids run from 1";
}

TEST_F(KitTweenManagerTest, ABeginSizeBelowOneStillGivesAPoolThatGrows) {
    // A pool of 0 slots would double to 0 and have no slot to hand out.
    TweenManager* manager = nullptr;
    {
        platform::ConstructionScope scope;
        manager = platform::GameObject::Create("TweenManager")->AddComponent<TweenManager>();
        // Set inside the scope because the manager must see this size before it builds its pool.
        manager->beginSize = 0;
    }
    ASSERT_EQ(TweenManager::Current(), manager);
    std::vector<int> indices;
    for (int i = 0; i < 3; ++i) indices.push_back(Tween::Wait(1.f, nullptr).Index);
    // The size counts as 1, which gives slot 0. Doubling to 2 adds slot 1, and doubling to 4 adds
    // 2 and 3, of which 3 comes first.
    EXPECT_EQ(indices, (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(manager->Capacity(), 4);
    EXPECT_TRUE(capture->Contains(platform::LogType::Warning, "beginSize 0"));
}

TEST_F(KitTweenManagerTest, TheMostRecentlyFreedSlotComesBackFirst) {
    TweenCore a = Tween::Wait(1.f, nullptr);
    TweenCore b = Tween::Wait(1.f, nullptr);
    Tween::Wait(1.f, nullptr);
    Tween::Kill(b);
    Tween::Kill(a);
    // The slots come back during this frame. No time passes in it, so the third wait is not moved
    // forward.
    Step(0.f);
    // Released in the order they were killed (b, then a), so a's slot is on top.
    EXPECT_EQ(Tween::Wait(1.f, nullptr).Index, a.Index);
    EXPECT_EQ(Tween::Wait(1.f, nullptr).Index, b.Index);
}

TEST_F(KitTweenManagerTest, StaleHandleChangesNothing) {
    TweenCore old = Recorded(0.25f);
    Step(0.25f);
    log.clear();
    TweenCore fresh = Recorded(0.5f);
    ASSERT_EQ(fresh.Index, old.Index) << "the ended tween's slot is reused";
    // If this got through to the new tween in the same slot, the delay would hold it back and the
    // quadratic ease would turn p0.5 into p0.25.
    old.Delay(10.f).Ease(kit::Ease::EaseInQuad).OnComplete([&] { log += "stale "; });
    Tween::Kill(old);
    Tween::Kill(TweenCore{});  // a default handle names no tween
    Step(0.25f);
    Step(0.25f);
    EXPECT_EQ(log, "u0.25 p0.5 |u0.5 p1 c |");
}

TEST_F(KitTweenManagerTest, TweensMadeInCallbacksStepNextFrameEvenWhenThePoolGrows) {
    // Each of ten tweens makes a new one in its first step: the pool must double while it is
    // being walked, and none of the new tweens may step in the frame that made it.
    std::vector<float> firstTimes;
    // Ten tweens fill the pool exactly, so the first one made in a callback forces it to grow. The
    // flag belongs to its own callback copy and limits that tween to making one.
    for (int i = 0; i < 10; ++i)
        Tween::Progress(1.f, nullptr).OnUpdate([&, made = false](float) mutable {
            if (made) return;
            made = true;
            Tween::Progress(1.f, nullptr).OnUpdate([&](float t) { firstTimes.push_back(t); });
        });
    Step(0.25f);
    EXPECT_TRUE(firstTimes.empty());
    EXPECT_EQ(Manager().Capacity(), 20);
    // A different step length shows what is counted: 0.125 means the new tweens saw this step
    // alone, where 0.375 would include the frame that made them.
    Step(0.125f);
    ASSERT_EQ(firstTimes.size(), 10u);
    EXPECT_FLOAT_EQ(firstTimes.front(), 0.125f);
}

// Kills its target from LateUpdate, after the tweens of that frame were stepped. The target must
// be set before the tick.
class LateKiller : public platform::Behaviour {
  public:
    TweenCore target;
    void LateUpdate() override { Tween::Kill(target); }
};

TEST_F(KitTweenManagerTest, AKillAfterTheStepsReleasesItsSlotInTheSameFrame) {
    TweenCore handle = Tween::Wait(5.f, nullptr);
    auto* killer = platform::GameObject::Create("Killer")->AddComponent<LateKiller>();
    killer->target = handle;
    // The wait has far from run out, so the kill alone frees the slot, and it must do so before
    // this one frame is over.
    Step(0.25f);
    EXPECT_EQ(Manager().ActiveCount(), 0);
    EXPECT_EQ(Manager().FreeCount(), Manager().Capacity());
}

TEST_F(KitTweenManagerTest, ScaledTimeOnly) {
    Recorded(1.f);
    // At scale 0 the tween is still stepped and reports u0 p0, but does not advance. At 0.5 a
    // frame of 0.5 seconds counts as 0.25.
    platform::Time::SetTimeScale(0.f);
    Step(0.25f);
    platform::Time::SetTimeScale(0.5f);
    Step(0.5f);
    // The time scale is set through a static call, not on this fixture's objects, so it is put
    // back to 1 here.
    platform::Time::SetTimeScale(1.f);
    EXPECT_EQ(log, "u0 p0 |u0.25 p0.25 |");
}

TEST_F(KitTweenManagerTest, AThrowingCallbackKillsOnlyItsTween) {
    std::vector<int> stepped;
    Tween::Progress(1.f, [&](float) { stepped.push_back(1); });
    Tween::Progress(1.f, [&](float) { stepped.push_back(2); })
        .OnUpdate([](float) { throw std::runtime_error("target gone"); })
        .OnComplete([&] { stepped.push_back(-2); });
    Tween::Progress(1.f, [&](float) { stepped.push_back(3); });
    Step(0.25f);
    Step(0.25f);
    Step(1.f);
    EXPECT_EQ(stepped, (std::vector<int>{1, 3, 1, 3, 1, 3}));
    EXPECT_EQ(capture->CountContaining("target gone"), 1) << "logged once, then the tween is gone";
    EXPECT_EQ(Manager().ActiveCount(), 0);
}

TEST_F(KitTweenManagerTest, AnEaseOutsideTheTableKeepsTheCurrentEasing) {
    // Both invalid values are refused with a warning and leave the quadratic ease in place: 0.5
    // squared is 0.25.
    Recorded(1.f).Ease(kit::Ease::EaseInQuad).Ease(static_cast<kit::Ease>(40)).Ease(static_cast<kit::Ease>(-1));
    Step(0.5f);
    EXPECT_EQ(log, "u0.5 p0.25 |");
    EXPECT_GE(capture->Count(platform::LogType::Warning), 2);
}

TEST_F(KitTweenManagerTest, ANewManagerStartsItsIdsAgainAndOldHandlesDoNothing) {
    TweenCore old = Recorded(1.f);
    platform::Object::DestroyImmediate(&Manager().gameObject());
    EXPECT_EQ(TweenManager::Current(), nullptr);
    // Used while no manager exists, so there is no tween for these calls to reach.
    old.OnComplete([&] { log += "stale "; });
    Tween::Kill(old);
    TweenCore fresh = Tween::Wait(1.f, nullptr);
    EXPECT_EQ(fresh.ID, 1);
    // Longer than both tweens. A bare bar shows that the first one's callbacks went away with its
    // manager.
    Step(2.f);
    EXPECT_EQ(log, "|");
}

}  // namespace
