/*
 * Exercises the core of the tween library: timing, easing, loops, callbacks, control by handle,
 * target or id, links to objects, and behaviour on bad input or without an engine. Tests mostly
 * tween a plain float through a getter and a setter, advance the engine by fixed steps, and
 * compare the value and the recorded callbacks with results worked out by hand. Handles are kept
 * past the death of their tweens on purpose, since calls on them must do nothing. The last tests
 * compare tweens with and without callbacks, which are stepped along different paths, and let
 * setters change the set of tweens during a frame.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/tween/Tween.h"

using namespace platform;

namespace {

class TweenTest : public ::testing::Test {
  protected:
    // The library's settings are process-wide: what a test changes there ends with it.
    void TearDown() override {
        Tweens::settings() = TweenSettings{};
        Time::SetTimeScale(1);
    }

    Engine engine;
    float value = 0;
    std::vector<std::string> log;

    // Tweens made here write the fixture's one value, so a test that runs several at once gives
    // the others variables of their own. The linear ease keeps results proportional to time: from
    // 0 to 10 over 1 s, a step of 0.25 gives 2.5.
    Tweener Linear(float end, float duration) {
        return Tweens::To([this] { return value; }, [this](float v) { value = v; }, end, duration)
            .SetEase(Ease::Linear);
    }
    // Records every callback of the tween under a short name.
    void Record(Tween tween) {
        // The tween is taken by value, but it is a handle: callbacks set through the copy belong
        // to the caller's tween. Having all eight in one log lets a test check both their order
        // and the absence of the others.
        tween.OnStart([this] { log.push_back("start"); })
            .OnPlay([this] { log.push_back("play"); })
            .OnPause([this] { log.push_back("pause"); })
            .OnUpdate([this] { log.push_back("update"); })
            .OnStepComplete([this] { log.push_back("step"); })
            .OnComplete([this] { log.push_back("complete"); })
            .OnKill([this] { log.push_back("kill"); })
            .OnRewind([this] { log.push_back("rewind"); });
    }
    void Step(double seconds = 0.25) { engine.Tick(seconds); }
    using Log = std::vector<std::string>;
};

TEST_F(TweenTest, MovesFromTheNextFrameWithTheDefaultEaseAndLandsExactlyOnTheEnd) {
    value = 2;
    Tweener tween = Tweens::To([this] { return value; }, [this](float v) { value = v; }, 10.f, 1.f);
    EXPECT_EQ(value, 2) << "nothing happens before the next tween phase";
    EXPECT_TRUE(tween.IsActive());
    EXPECT_TRUE(tween.IsPlaying());
    Step();
    // OutQuad is 1 - (1 - t) squared: at 0.25 that is 1 - 0.5625 = 0.4375, and at 0.5 it is 0.75.
    EXPECT_FLOAT_EQ(value, 2 + 8 * 0.4375f) << "the default ease is OutQuad";
    Step();
    EXPECT_FLOAT_EQ(value, 2 + 8 * 0.75f);
    EXPECT_FLOAT_EQ(tween.Elapsed(), 0.5f);
    EXPECT_FLOAT_EQ(tween.ElapsedPercentage(), 0.5f);
    // The clock reaches 1.25 s on a tween of 1 s. The value is compared exactly, so the excess
    // must not carry it past the end.
    Step(0.75);  // past the end
    EXPECT_EQ(value, 10.f);
    EXPECT_TRUE(tween.IsComplete());
    EXPECT_FALSE(tween.IsActive()) << "auto-killed";
    EXPECT_FALSE(tween.IsPlaying());
    Step();
    EXPECT_EQ(value, 10.f);
}

TEST_F(TweenTest, StartValueIsReadAfterTheDelayAndTheRestOfThatStepCounts) {
    Tweener tween = Linear(10, 1).SetDelay(0.375f);
    Record(tween);
    Step();
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(log.empty()) << "still in its delay";
    EXPECT_FLOAT_EQ(tween.ElapsedDelay(), 0.25f);
    value = 2;  // moved by someone else meanwhile
    // The delay of 0.375 s takes the first step and half of this one. The start value is read now,
    // as 2 and not as the 0 of creation time, so the value becomes 2 + 8 * 0.125 = 3.
    Step();     // 0.125 s of the step is left after the delay
    EXPECT_FLOAT_EQ(value, 2 + 8 * 0.125f);
    EXPECT_EQ(log, (Log{"start", "play", "update"}));
    EXPECT_FLOAT_EQ(tween.Delay(), 0.375f);
}

TEST_F(TweenTest, CallbacksRunInOrderAcrossLoops) {
    Tweener tween = Linear(1, 1).SetLoops(2);
    Record(tween);
    // Four steps of 0.5 s cover two loops of 1 s, so a loop ends on every second step. The update
    // comes before the step callback in such a frame, and the last frame adds complete and then
    // kill.
    for (int i = 0; i < 4; ++i) Step(0.5);
    EXPECT_EQ(log, (Log{"start", "play", "update", "update", "step", "update", "update", "step", "complete",
                        "kill"}));
    EXPECT_EQ(tween.CompletedLoops(), 2);
}

// The samples are times since the tween was made, in rising order. The last one has to be the end
// of the tween, because the test then checks that it is complete and gone.
struct LoopCase {
    const char* name;
    LoopType type;
    int loops;
    std::vector<std::pair<double, float>> samples;  // time, value
};

TEST_F(TweenTest, LoopTypesAtSampleTimes) {
    // The value at the end depends on type and count. Yoyo ends at 0 after two loops but at 10
    // after three, since odd-numbered loops, counted from 0, run backwards. Incremental starts its
    // second loop from 10, which gives 15 at 1.5 s and 20 at the end.
    const LoopCase cases[] = {
        {"restart", LoopType::Restart, 3, {{0.5, 5}, {1.25, 2.5}, {2.75, 7.5}, {3, 10}}},
        {"yoyo", LoopType::Yoyo, 2, {{0.5, 5}, {1, 10}, {1.25, 7.5}, {1.75, 2.5}, {2, 0}}},
        {"yoyo odd", LoopType::Yoyo, 3, {{2.5, 5}, {3, 10}}},
        {"incremental", LoopType::Incremental, 2, {{0.5, 5}, {1.5, 15}, {2, 20}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        value = 0;
        Tweener tween = Linear(10, 1).SetLoops(c.loops, c.type);
        double now = 0;
        for (auto [at, expected] : c.samples) {
            // Turns the absolute sample time into the step still needed, for instance 0.75 to get
            // from 0.5 to 1.25.
            Step(at - now);
            now = at;
            EXPECT_NEAR(value, expected, 1e-4f) << "at " << at;
        }
        EXPECT_TRUE(tween.IsComplete());
        EXPECT_FALSE(tween.IsActive());
    }
}

TEST_F(TweenTest, InfiniteLoopsRunOnAndCannotBeCompleted) {
    Tweener tween = Linear(10, 1).SetLoops(-1, LoopType::Yoyo);
    EXPECT_EQ(tween.Duration(), -1.f);
    // 41 steps of 0.25 s make 10.25 s, which is ten whole loops and a quarter of the next.
    for (int i = 0; i < 41; ++i) Step();
    EXPECT_TRUE(tween.IsActive());
    EXPECT_EQ(tween.CompletedLoops(), 10);
    EXPECT_NEAR(value, 2.5f, 1e-4f) << "a quarter into loop 10 (counting from 0), which runs forwards";
    tween.Complete();
    EXPECT_TRUE(tween.IsActive()) << "infinite loops have no end to jump to";
    tween.Kill();
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, WithoutAutoKillACompletedTweenRestartsFromItsFirstStartValue) {
    int completions = 0;
    Tweener tween = Linear(10, 1).SetAutoKill(false).OnComplete([&] { ++completions; });
    tween.OnStart([this] { log.push_back("start"); }).OnRewind([this] { log.push_back("rewind"); });
    Step(1);
    EXPECT_TRUE(tween.IsActive());
    EXPECT_TRUE(tween.IsComplete());
    EXPECT_FALSE(tween.IsPlaying());
    value = 100;  // moved by someone else after the end
    // Possible because auto-kill is off: the completed tween is still active. The value of 100
    // must not become the new start, so the start read in the first run is kept.
    tween.Restart();
    EXPECT_EQ(value, 0) << "back at the start read the first time, at once";
    Step(0.5);
    EXPECT_FLOAT_EQ(value, 5);
    Step(0.5);
    EXPECT_EQ(completions, 2);
    // The log as a whole is compared, so this also shows that Restart doesn't report a rewind,
    // whereas the call to Rewind below does.
    EXPECT_EQ(log, (Log{"start"})) << "OnStart runs once";
    tween.Rewind();
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(tween.IsPlaying());
    EXPECT_EQ(log.back(), "rewind");
    Step();
    EXPECT_EQ(value, 0) << "a rewound tween waits for Play";
    tween.Play();
    Step();
    EXPECT_FLOAT_EQ(value, 2.5f);
}

TEST_F(TweenTest, KillLeavesTheValueWhileKillCompleteAndCompleteFinishIt) {
    Tweener plain = Linear(10, 1);
    Record(plain);
    Step();
    // Drops the start, play and update entries of the first step, so that what follows holds just
    // the effect of the kill.
    log.clear();
    plain.Kill();
    EXPECT_EQ(log, (Log{"kill"}));
    EXPECT_FLOAT_EQ(value, 2.5f);
    Step();
    EXPECT_FLOAT_EQ(value, 2.5f) << "a killed tween never moves again";
    plain.Kill(true);
    EXPECT_EQ(log, (Log{"kill"})) << "killing twice does nothing";

    float other = 0;
    auto killComplete = Tweens::To([&] { return other; }, [&](float v) { other = v; }, 4.f, 1.f);
    Record(killComplete);
    Step();
    log.clear();
    // Passing true finishes the tween first: the value jumps to 4 and the completion is reported
    // before the kill. No update or step is reported for the jump.
    killComplete.Kill(true);
    EXPECT_EQ(other, 4);
    EXPECT_EQ(log, (Log{"complete", "kill"}));

    float third = 0;
    auto completed = Tweens::To([&] { return third; }, [&](float v) { third = v; }, 6.f, 1.f).SetLoops(3);
    Record(completed);
    log.clear();
    // No step has run yet, so the start, play, update and step callbacks stay silent, and all
    // three loops count as completed at once.
    completed.Complete();  // before it even started
    EXPECT_EQ(third, 6);
    EXPECT_EQ(log, (Log{"complete", "kill"})) << "without callbacks: only the completion";
    EXPECT_EQ(completed.CompletedLoops(), 3);
}

TEST_F(TweenTest, OperationsByTargetAndIdReachNestedTweensToo) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    float x = 0, y = 0, z = 0, w = 0;
    auto byTarget = Tweens::To([&] { return x; }, [&](float v) { x = v; }, 1.f, 1.f).SetTarget(a);
    auto byInt = Tweens::To([&] { return y; }, [&](float v) { y = v; }, 1.f, 1.f).SetId(7);
    auto byName = Tweens::To([&] { return z; }, [&](float v) { z = v; }, 1.f, 1.f).SetId("pop");
    // Shares its target with the first tween but sits inside a sequence that belongs to the other
    // object, so finding it by target means looking into sequences.
    auto nested = Tweens::To([&] { return w; }, [&](float v) { w = v; }, 1.f, 1.f).SetTarget(a);
    Sequence sequence = Tweens::Sequence(b);
    sequence.Append(nested).AppendInterval(1);

    EXPECT_TRUE(Tweens::IsTweening(a));
    EXPECT_TRUE(Tweens::IsTweening("pop", true));
    EXPECT_FALSE(Tweens::IsTweening(8));
    EXPECT_EQ(Tweens::TweensByKey(a).size(), 2u);
    // The four are the tweens by target, by int and by name, plus the sequence, which counts as
    // one together with what it holds. The lookup by target above does list the nested tween by
    // itself, hence its 2.
    EXPECT_EQ(Tweens::TotalActiveTweens(), 4) << "the nested tween counts with its sequence";
    EXPECT_EQ(Tweens::Pause(7), 1);
    EXPECT_FALSE(byInt.IsPlaying());
    EXPECT_EQ(Tweens::Play(7), 1);

    // Reaches the free tween and the nested one. The sequence has another target and survives the
    // loss of its child.
    EXPECT_EQ(Tweens::Kill(a), 2);
    EXPECT_FALSE(byTarget.IsActive());
    EXPECT_FALSE(nested.IsActive());
    EXPECT_TRUE(sequence.IsActive()) << "the sequence plays on without it";
    // The id was set from a literal and is looked up with a std::string, so names are matched by
    // their text. Passing true completes the tween, which puts its value at 1.
    EXPECT_EQ(Tweens::Kill(std::string("pop"), true), 1);
    EXPECT_EQ(z, 1);
    EXPECT_EQ(Tweens::Kill("none"), 0);
    EXPECT_EQ(Tweens::Kill(nullptr), 0);
    // The tween paused and resumed above loses nothing, as no frame ran in between. After 0.25 s
    // the default ease has it at 0.4375.
    Step();
    EXPECT_FLOAT_EQ(y, 0.4375f);
    EXPECT_EQ(w, 0) << "killed before it moved";
    // Killing the sequence by its target leaves one tween, the one with the int id, for KillAll to
    // count.
    EXPECT_EQ(DOKill(b), 1);
    EXPECT_EQ(Tweens::KillAll(), 1);
    EXPECT_EQ(Tweens::TotalActiveTweens(), 0);
}

TEST_F(TweenTest, UnscaledTweensRunWhileTimeIsStoppedAndScalesMultiply) {
    float scaled = 0, unscaled = 0, slow = 0;
    Tweens::To([&] { return scaled; }, [&](float v) { scaled = v; }, 1.f, 1.f).SetEase(Ease::Linear);
    Tweens::To([&] { return unscaled; }, [&](float v) { unscaled = v; }, 1.f, 1.f)
        .SetEase(Ease::Linear)
        .SetUpdate(true);
    Tween half = Tweens::To([&] { return slow; }, [&](float v) { slow = v; }, 1.f, 1.f)
                     .SetEase(Ease::Linear)
                     .SetUpdate(true);
    // The tween's own scale works on top of the others. With time stopped, 0.25 s of real time
    // counts as 0.125 for this tween, as 0.25 for the unscaled one and as nothing for the scaled
    // one.
    half.SetTimeScale(0.5f);
    Time::SetTimeScale(0);
    Step();
    EXPECT_EQ(scaled, 0);
    EXPECT_FLOAT_EQ(unscaled, 0.25f);
    EXPECT_FLOAT_EQ(slow, 0.125f);
    Time::SetTimeScale(1);
    // The library-wide scale applies to unscaled tweens as well. The step of 0.25 now counts as
    // 0.5 for the first two, giving 0.5 and 0.75, and as 0.25 for the slow one, giving 0.375.
    Tweens::SetTimeScale(2);
    Step();
    EXPECT_FLOAT_EQ(scaled, 0.5f);
    EXPECT_FLOAT_EQ(unscaled, 0.75f);
    EXPECT_FLOAT_EQ(slow, 0.375f);
}

TEST_F(TweenTest, PauseBackwardsAndGoto) {
    Tweener tween = Linear(10, 1);
    Record(tween);
    Step(0.5);
    log.clear();
    tween.Pause();
    Step();
    EXPECT_FLOAT_EQ(value, 5);
    tween.TogglePause();
    // The exact log shows that the step taken while paused produced no update.
    EXPECT_EQ(log, (Log{"pause", "play"}));
    tween.PlayBackwards();
    EXPECT_TRUE(tween.IsBackwards());
    Step();
    EXPECT_FLOAT_EQ(value, 2.5f);
    Step();
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(tween.IsPlaying());
    EXPECT_TRUE(tween.IsActive()) << "reaching the start is no completion";
    EXPECT_EQ(log.back(), "rewind");
    // The position is given in seconds, so 0.75 of 1 s gives 7.5. The tween stays paused there
    // unless the second argument is true, as in the next call.
    tween.Goto(0.75f);
    EXPECT_FLOAT_EQ(value, 7.5f);
    EXPECT_FALSE(tween.IsPlaying());
    tween.Goto(0.25f, true);
    EXPECT_FLOAT_EQ(value, 2.5f);
    // The tween ran backwards before the jumps, so the direction has to be turned round. From 0.25
    // s one step leads to 0.5 s and a value of 5.
    tween.PlayForward();
    Step();
    EXPECT_FLOAT_EQ(value, 5);
    tween.Goto(1);
    EXPECT_EQ(value, 10);
    EXPECT_FALSE(tween.IsActive()) << "reaching the end by Goto completes (and auto-kills)";
    EXPECT_EQ(log.back(), "kill");
}

// Covers two ways of being tied to an object, as target and by link, and two ways of destroying
// it, deferred and immediate. In both pairs the tween must be gone after the next step.
TEST_F(TweenTest, ADestroyedTargetOrLinkedObjectEndsTheTweenWithoutCallbacks) {
    GameObject* target = GameObject::Create("target");
    GameObject* linked = GameObject::Create("linked");
    Tweener byTarget = Linear(10, 1).SetTarget(target);
    float other = 0;
    Tweener byLink = Tweens::To([&] { return other; }, [&](float v) { other = v; }, 1.f, 1.f).SetLink(linked);
    Record(byTarget);
    Record(byLink);
    Step();
    // Without this the entries of the first step would hide whether the deaths were silent.
    log.clear();
    Object::Destroy(target);
    Object::DestroyImmediate(linked);
    Step();
    EXPECT_FALSE(byTarget.IsActive());
    EXPECT_FALSE(byLink.IsActive());
    EXPECT_TRUE(log.empty()) << "no callback of any kind";
    EXPECT_FLOAT_EQ(value, 2.5f) << "not moved in the frame it died";
    // Completing through the dead handle must not jump to 10.
    byTarget.Complete();
    EXPECT_FLOAT_EQ(value, 2.5f);
}

TEST_F(TweenTest, LinkBehavioursFollowTheObjectsActiveState) {
    GameObject* go = GameObject::Create("host");
    float paused = 0, restarted = 0, killed = 0;
    // Three tweens are linked to one object with different behaviours, so that a single switch off
    // and on again shows them side by side.
    auto pausing = Tweens::To([&] { return paused; }, [&](float v) { paused = v; }, 1.f, 1.f)
                       .SetEase(Ease::Linear)
                       .SetLink(go, LinkBehaviour::PauseOnDisablePlayOnEnable);
    auto restarting = Tweens::To([&] { return restarted; }, [&](float v) { restarted = v; }, 1.f, 1.f)
                          .SetEase(Ease::Linear)
                          .SetLink(go, LinkBehaviour::PauseOnDisableRestartOnEnable);
    int kills = 0;
    auto killing = Tweens::To([&] { return killed; }, [&](float v) { killed = v; }, 1.f, 1.f)
                       .SetLink(go, LinkBehaviour::KillOnDisable)
                       .OnKill([&] { ++kills; });
    Step();
    go->SetActive(false);
    // Two steps pass while the object is off. Neither may move the paused values beyond the 0.25
    // they had reached.
    Step();
    Step();
    EXPECT_FLOAT_EQ(paused, 0.25f);
    EXPECT_FLOAT_EQ(restarted, 0.25f);
    EXPECT_FALSE(killing.IsActive());
    EXPECT_EQ(kills, 1) << "the object is still there: OnKill runs";
    go->SetActive(true);
    Step();
    EXPECT_FLOAT_EQ(paused, 0.5f);
    // The value is 0.25 before and after the switch. A tween that merely resumed would read 0.5,
    // and one left paused is caught by the check below that it plays.
    EXPECT_FLOAT_EQ(restarted, 0.25f) << "restarted from its start, then one step";
    EXPECT_TRUE(pausing.IsPlaying());
    EXPECT_TRUE(restarting.IsPlaying());
}

TEST_F(TweenTest, TweensMadeDuringThePhaseStartNextFrame) {
    float second = 0;
    Tweener follow;
    // Lasts exactly one step, so its completion callback runs inside the tween phase of the first
    // tick and makes the second tween there. The handle is declared outside the callback so that
    // the test can follow that tween afterwards.
    Linear(1, 0.25).OnComplete([&] {
        follow =
            Tweens::To([&] { return second; }, [&](float v) { second = v; }, 1.f, 1.f).SetEase(Ease::Linear);
    });
    Step();
    ASSERT_TRUE(follow.IsActive());
    EXPECT_EQ(second, 0);
    Step();
    EXPECT_FLOAT_EQ(second, 0.25f);
}

TEST_F(TweenTest, ThrowingCallbacksAreLoggedAndAThrowingSetterEndsOnlyItsTween) {
    ScopedLogCapture capture;
    float good = 0;
    int updates = 0;
    // An exception from a callback costs the tween nothing: it is called again on the next step,
    // which gives the count of 2.
    Tweener noisy = Linear(1, 1).OnUpdate([&] {
        ++updates;
        throw std::runtime_error("update failed");
    });
    // An exception from the setter ends the tween, since its value can no longer be written.
    Tweener broken =
        Tweens::To([] { return 0.f; }, [](float) { throw std::runtime_error("setter failed"); }, 1.f, 1.f);
    // Made after the two that throw, so its 0.5 after two steps also shows that the rest of the
    // frame's tweens are still stepped when one throws.
    Tweens::To([&] { return good; }, [&](float v) { good = v; }, 1.f, 1.f).SetEase(Ease::Linear);
    Step();
    Step();
    EXPECT_EQ(updates, 2) << "a throwing callback does not stop its tween";
    EXPECT_TRUE(noisy.IsActive());
    EXPECT_FALSE(broken.IsActive());
    EXPECT_FLOAT_EQ(good, 0.5f);
    EXPECT_TRUE(capture->Contains("update failed"));
    EXPECT_TRUE(capture->Contains("setter failed"));
}

TEST_F(TweenTest, IntsRoundHalfToEvenAndSnappingRoundsVectors) {
    int count = 0;
    std::vector<int> seen;
    Tweens::To([&] { return count; }, [&](int v) { count = v; }, 4, 1.f).SetEase(Ease::Linear).OnUpdate([&] {
        seen.push_back(count);
    });
    Vector2 pos(0, 0);
    Tweens::To([&] { return pos; }, [&](Vector2 v) { pos = v; }, Vector2(10, -10), 1.f)
        .SetEase(Ease::Linear)
        .SetSnapping();
    // The steps add up to 0.125, 0.375, 0.625, 0.875 and 1 s. These are exact in binary, so times
    // 4 the first four are true halves, and rounding to the even neighbour gives 0, 2, 2 and 4.
    // Steps such as 0.1 would not hit the halves exactly.
    for (double step : {0.125, 0.25, 0.25, 0.25, 0.125}) Step(step);
    EXPECT_EQ(seen, (std::vector<int>{0, 2, 2, 4, 4})) << "0.5, 1.5, 2.5, 3.5, 4";
    EXPECT_EQ(pos, Vector2(10, -10));
}

TEST_F(TweenTest, FromRelativeAndSpeedBased) {
    value = 3;
    // From swaps the two ends: the tween runs from 10 back to the 3 it found, so half way it is at
    // 6.5.
    Linear(10, 1).From();
    EXPECT_EQ(value, 10) << "a from-tween jumps to its start at once";
    Step(0.5);
    EXPECT_FLOAT_EQ(value, 6.5f);

    float relative = 3;
    // The 5 is an offset from the start value here, so the tween ends at 3 + 5 = 8.
    Tweens::To([&] { return relative; }, [&](float v) { relative = v; }, 5.f, 1.f).SetRelative();
    Vector3 moved(0, 0, 0);
    // With a speed-based tween the last argument is units per second. The way to (6, 8, 0) is 10
    // long, which makes 2 s at a speed of 5, and after 1 s x is 3.
    Tweener bySpeed = Tweens::To([&] { return moved; }, [&](Vector3 v) { moved = v; }, Vector3(6, 8, 0), 5.f)
                          .SetEase(Ease::Linear)
                          .SetSpeedBased();
    Step(1);
    EXPECT_EQ(relative, 8);
    EXPECT_FLOAT_EQ(bySpeed.Duration(), 2) << "10 units at 5 per second";
    EXPECT_NEAR(moved.x, 3, 1e-5f);
    Step(1);
    EXPECT_EQ(moved, Vector3(6, 8, 0));
}

// Adds nothing of its own; the test needs a component to start coroutines on.
struct Host : Behaviour {};

// The handle is copied into the coroutine, but the log is kept as a reference across the wait, so
// it has to outlive the routine. The frame number written on resuming shows when the wait ended.
Routine WaitForTween(Tween tween, std::vector<std::string>& log) {
    co_await tween.WaitForCompletion();
    log.push_back("done@" + std::to_string(Time::frameCount()));
}

TEST_F(TweenTest, RoutinesWaitForCompletionOrKill) {
    Host* host = GameObject::Create("host")->AddComponent<Host>();
    Tweener finishing = Linear(1, 0.5);
    Tweener killed = Linear(1, 5);
    host->StartCoroutine(WaitForTween(finishing, log));
    host->StartCoroutine(WaitForTween(killed, log));
    // An empty handle doesn't suspend the routine, so its entry is written within StartCoroutine,
    // before any frame has run.
    host->StartCoroutine(WaitForTween(Tweener(), log));
    EXPECT_EQ(log, (Log{"done@0"})) << "no tween: nothing to wait for";
    Step();
    Step();  // completes in this frame's tween phase, after the routines ran
    // Killed between frames, so its routine can't resume before the next one. The other tween
    // ended in the second frame after the routines had run, and both routines therefore continue
    // in frame 3.
    killed.Kill();
    EXPECT_EQ(log.size(), 1u);
    Step();
    EXPECT_EQ(log, (Log{"done@0", "done@3", "done@3"}));
}

TEST_F(TweenTest, DelayedCallsIgnoreTheTimeScaleUnlessAsked) {
    int real = 0, scaled = 0;
    Tweens::DelayedCall(0.5f, [&] { ++real; });
    // The last argument ties the call to the scaled clock. It gains nothing during the two steps
    // with time stopped, and needs a full 0.5 s once time runs again.
    Tweens::DelayedCall(
        0.5f, [&] { ++scaled; }, false);
    Time::SetTimeScale(0);
    Step();
    EXPECT_EQ(real, 0);
    Step();
    EXPECT_EQ(real, 1);
    EXPECT_EQ(scaled, 0);
    Time::SetTimeScale(1);
    Step(0.5);
    EXPECT_EQ(scaled, 1);
}

TEST_F(TweenTest, LibraryDefaultsApplyToNewTweens) {
    Tweens::settings().defaultEaseType = Ease::Linear;
    Tweens::settings().defaultAutoKill = false;
    // Made directly and not through the fixture's helper, which sets the ease itself and would
    // hide the default.
    Tweener tween = Tweens::To([this] { return value; }, [this](float v) { value = v; }, 1.f, 1.f);
    Step();
    EXPECT_FLOAT_EQ(value, 0.25f);
    Step(1);
    EXPECT_TRUE(tween.IsActive());
    // An unset ease falls back to the library default, linear at this point. OutQuad would give
    // 7.5 here.
    EXPECT_FLOAT_EQ(Tweens::EasedValue(0, 10, 0.5f, Ease::Unset), 5);
    Tweens::settings() = TweenSettings();
}

// Uses no fixture, because the engine has to die in the middle of the test. The handle lives
// outside the engine's block so that it can be tried afterwards.
TEST(TweenLifetimeTest, TweensDieSilentlyWithTheirEngineAndANewEngineStartsAfresh) {
    float value = 0;
    int kills = 0;
    Tweener survivor;
    {
        Engine engine;
        survivor =
            Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1.f, 1.f).OnKill([&] { ++kills; });
        engine.Tick(0.25);
    }
    EXPECT_FALSE(survivor.IsActive());
    EXPECT_EQ(kills, 0);
    // Neither call may revive the tween or run its kill callback, although the handle still refers
    // to a tween that once ran.
    survivor.Kill();
    survivor.Restart();
    EXPECT_EQ(kills, 0);
    float before = value;
    Engine next;
    Tweens::To([&] { return value; }, [&](float v) { value = v; }, 2.f, 1.f).SetEase(Ease::Linear);
    next.Tick(0.5);
    EXPECT_FLOAT_EQ(value, before + (2 - before) * 0.5f);
    // A count of 1 shows that the unfinished tween of the first engine was not carried over into
    // this one.
    EXPECT_EQ(Tweens::TotalActiveTweens(), 1);
}

// The fixture would bring an engine along, so this test does without it.
TEST(TweenLifetimeTest, WithoutAnEngineNothingIsMadeAndHandlesAreHarmless) {
    ScopedLogCapture capture;
    float value = 0;
    Tweener none = Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1.f, 1.f);
    EXPECT_FALSE(none);
    EXPECT_TRUE(none == nullptr);
    EXPECT_TRUE(capture->Contains(LogType::Error, "needs a running engine"));
    // The setters return a handle even when called on an empty one, so a whole chain can be
    // written without checking first.
    none.SetEase(Ease::InBack).SetLoops(3).OnComplete([] {}).Kill();
    none.Complete();
    EXPECT_FALSE(none.IsActive());
    EXPECT_EQ(none.Duration(), 0);
    EXPECT_EQ(Tweens::Kill(3), 0);
    EXPECT_FALSE(Tweens::Sequence());
}

TEST_F(TweenTest, BadArgumentsAreLoggedWithSafeFallbacks) {
    ScopedLogCapture capture;
    Tweener noSetter = Tweens::To([this] { return value; }, std::function<void(float)>(), 1.f, 1.f);
    EXPECT_FALSE(noSetter);
    EXPECT_TRUE(capture->Contains(LogType::Error, "needs a getter and a setter"));
    // A negative duration is logged and taken as 0, and the tween is still made.
    Tweener negative = Linear(1, -2);
    EXPECT_EQ(negative.Duration(), 0);
    EXPECT_TRUE(capture->Contains(LogType::Warning, "duration"));
    negative.SetEase(static_cast<Ease>(77));
    EXPECT_TRUE(capture->Contains(LogType::Error, "unknown ease 77"));
    Step();
    EXPECT_EQ(value, 1) << "a zero-length tween ends at its first step";
    // Starts from the 1 left by the tween before. After its first step it is running, and then a
    // delay or a new loop count is no longer accepted: the count stays 1.
    Tweener late = Linear(5, 1);
    Step();
    late.SetDelay(1).SetLoops(2);
    EXPECT_TRUE(capture->Contains(LogType::Warning, "SetDelay ignored"));
    EXPECT_EQ(late.Loops(), 1);
}

}  // namespace

namespace {

// A tween with no callbacks is stepped from the manager's own list once it runs; one with a
// callback never is. Whatever is done to the pair at a frame, they go on writing the same values
// and answering the same state.
TEST_F(TweenTest, OperationsOnARunningTweenActAsOnOneWithCallbacks) {
    // The action is called on every frame with the frame number and decides by itself when to do
    // something. This lets one case act twice, as pausing at frame 10 and playing at frame 14
    // does.
    struct Case {
        const char* name;
        std::function<void(Tween&, int frame)> act;
    };
    // Wraps an action that happens at a single frame. The frame and the action are captured by
    // value, because the returned function is used long after this call has returned.
    auto at = [](int when, std::function<void(Tween&)> what) {
        return [when, what](Tween& t, int frame) {
            if (frame == when) what(t);
        };
    };
    const Case cases[] = {
        {"ease", at(10, [](Tween& t) { t.SetEase(Ease::OutBack, 3.f); })},
        {"curve", at(10, [](Tween& t) { t.SetEase([](float x) { return x * x; }); })},
        {"time scale", at(10, [](Tween& t) { t.SetTimeScale(2.5f); })},
        {"unscaled", at(10, [](Tween& t) { t.SetUpdate(true); })},
        {"pause and play",
         [](Tween& t, int frame) {
             if (frame == 10) t.Pause();
             if (frame == 14) t.Play();
         }},
        {"toggle", at(10, [](Tween& t) { t.TogglePause(); })},
        {"backwards and forwards",
         [](Tween& t, int frame) {
             if (frame == 10) t.PlayBackwards();
             if (frame == 16) t.PlayForward();
         }},
        {"goto", at(10, [](Tween& t) { t.Goto(0.45f, true); })},
        {"goto paused", at(10, [](Tween& t) { t.Goto(0.2f); })},
        {"restart", at(10, [](Tween& t) { t.Restart(); })},
        {"rewind and play",
         [](Tween& t, int frame) {
             if (frame == 10) t.Rewind();
             if (frame == 13) t.Play();
         }},
        {"complete", at(10, [](Tween& t) { t.Complete(); })},
        {"kill", at(10, [](Tween& t) { t.Kill(); })},
        {"update callback added", at(10, [](Tween& t) { t.OnUpdate([] {}); })},
        {"by id", at(10, [](Tween&) { Tweens::Pause(7); })},
    };
    Time::SetTimeScale(0.5f);  // so that the unscaled case changes the step
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vector2 plain(0, 0), watched(0, 0);
        Tween a = Tweens::To([&] { return plain; }, [&](Vector2 v) { plain = v; }, Vector2(1, 2), 0.3f)
                      .SetEase(Ease::InOutSine)
                      .SetLoops(5, LoopType::Yoyo)
                      .SetId(7);
        // Made like the first except for an empty kill callback. That one difference keeps it on
        // the other stepping path, so a mismatch points to the paths and not to the settings.
        Tween b = Tweens::To([&] { return watched; }, [&](Vector2 v) { watched = v; }, Vector2(1, 2), 0.3f)
                      .SetEase(Ease::InOutSine)
                      .SetLoops(5, LoopType::Yoyo)
                      .SetId(7)
                      .OnKill([] {});
        for (int frame = 0; frame < 90; ++frame) {
            // Both tweens are acted on before the tick, so they meet the change at the same point
            // in time.
            c.act(a, frame);
            c.act(b, frame);
            engine.Tick();
            // Compared exactly, as the two paths must do the same arithmetic and not just come
            // close. The assertion ends the test at the first difference, which keeps the reported
            // frame the one where they parted.
            ASSERT_EQ(plain, watched) << "frame " << frame;
            ASSERT_EQ(a.Elapsed(), b.Elapsed()) << "frame " << frame;
            ASSERT_EQ(a.Elapsed(false), b.Elapsed(false)) << "frame " << frame;
            ASSERT_EQ(a.CompletedLoops(), b.CompletedLoops()) << "frame " << frame;
            ASSERT_EQ(a.IsPlaying(), b.IsPlaying()) << "frame " << frame;
            ASSERT_EQ(a.IsActive(), b.IsActive()) << "frame " << frame;
            ASSERT_EQ(a.IsComplete(), b.IsComplete()) << "frame " << frame;
        }
        // The setters hold references to variables local to this pass of the loop. Tweens still
        // active, such as the paused ones, must be gone before those variables are.
        Tweens::KillAll();
        engine.Tick();
    }
}

// Setters run user code inside the frame's walk: it may make many tweens, kill others (before or
// after it in the walk) or itself, and the walk still steps every tween once, in creation order.
TEST_F(TweenTest, SettersThatMakeAndKillTweensKeepTheFrameInOrder) {
    // Holds the indices of the tweens in the order their setters ran during one frame. It is
    // emptied before each tick.
    std::vector<int> order;
    std::vector<float> values(4, 0.f);
    std::vector<Tween> tweens;
    std::vector<Tween> made;
    // Lives outside the loops because the setters read it to know when to act; the loop that ticks
    // the engine counts it up.
    int frame = 0;
    for (int i = 0; i < 4; ++i) {
        Tween t =
            Tweens::To([&values, i] { return values[i]; },
                       [&, i](float v) {
                           values[i] = v;
                           order.push_back(i);
                           // The second tween alone makes and kills others. It has neighbours on
                           // both sides in the walk, so it can kill one already stepped and one
                           // still to come.
                           if (i != 1) return;
                           // Two hundred new tweens in one go make the manager's storage grow
                           // while it is being walked. They belong to later frames and must not
                           // disturb the order of this one.
                           if (frame == 5)
                               for (int k = 0; k < 200; ++k)
                                   made.push_back(Tweens::To([] { return 0.f; }, [](float) {}, 1.f, 1.f));
                           if (frame == 7) tweens[2].Kill();
                           if (frame == 9) tweens[0].Kill();
                           if (frame == 11) tweens[1].Kill();
                       },
                       1.f, 2.f)
                .SetEase(Ease::Linear);
        if (i == 3) t.OnUpdate([] {});  // stepped apart from the others
        tweens.push_back(t);
    }
    const std::vector<std::vector<int>> expected = {
        {0, 1, 2, 3},
        {0, 1, 3},
        {1, 3},
        {3},
    };
    for (frame = 0; frame < 14; ++frame) {
        order.clear();
        engine.Tick(0.1);
        // The limits differ because of the place in the walk. Tween 2 is killed at frame 7 before
        // its turn and is missing from that frame on. Tween 0 had its turn in frame 9, and tween 1
        // kills itself during its own turn in frame 11, so both still appear in the frame of their
        // death.
        const auto& want = frame < 7     ? expected[0]
                           : frame <= 9  ? expected[1]
                           : frame <= 11 ? expected[2]
                                         : expected[3];
        EXPECT_EQ(order, want) << "frame " << frame;
        // The last tween takes a step of 0.1 s in every frame of its 2 s, whatever happens around
        // it. A skipped or doubled step would show here at once.
        EXPECT_FLOAT_EQ(values[3], 0.1f * static_cast<float>(frame + 1) / 2.f);
    }
    // It was stepped in frames 0 to 6, seven times 0.1 s out of 2 s, which is 0.35.
    EXPECT_FLOAT_EQ(values[2], 0.35f) << "killed by an earlier setter, it missed that frame's step";
    ASSERT_EQ(made.size(), 200u);
    EXPECT_TRUE(made.back().IsPlaying());
    // The 200 made in frame 5 are still under way, with 0.8 s of their 1 s behind them, and the
    // tween stepped apart from the others is the one besides them.
    EXPECT_EQ(Tweens::TotalActiveTweens(), 201);
}

// A running tween without callbacks takes the frame's short path; one with a callback takes the
// full one. Both must write the same values on every frame, across loop ends and at the end.
TEST_F(TweenTest, TweensWithAndWithoutCallbacksWriteTheSameValues) {
    struct Case {
        const char* name;
        int loops;
        LoopType loopType;
        Ease ease;
    };
    // The cases cover a single run, loops that jump back, loops that turn round without end, and
    // loops that build on each other, because the two paths could differ in how they handle a loop
    // end.
    const Case cases[] = {
        {"once", 1, LoopType::Restart, Ease::OutQuad},
        {"restart loops", 3, LoopType::Restart, Ease::InOutSine},
        {"yoyo forever", -1, LoopType::Yoyo, Ease::InOutSine},
        {"incremental", 2, LoopType::Incremental, Ease::Linear},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vector2 plain(0, 0), watched(0, 0);
        int updates = 0;
        Tweens::To([&] { return plain; }, [&](Vector2 v) { plain = v; }, Vector2(1, 2), 0.3f)
            .SetEase(c.ease)
            .SetLoops(c.loops, c.loopType);
        Tweens::To([&] { return watched; }, [&](Vector2 v) { watched = v; }, Vector2(1, 2), 0.3f)
            .SetEase(c.ease)
            .SetLoops(c.loops, c.loopType)
            .OnUpdate([&] { ++updates; });
        for (int frame = 0; frame < 70; ++frame) {
            engine.Tick();
            ASSERT_EQ(plain, watched) << "frame " << frame;
        }
        // Makes sure that the watched tween really ran its callback; two tweens that both stood
        // still would pass the comparison too.
        EXPECT_GT(updates, 0);
        // The endless case never finishes by itself, and its setters refer to variables that end
        // with this pass.
        Tweens::KillAll();
        engine.Tick();
    }
}

}  // namespace
