/*
 * Plays sequences of tweens by ticking an engine by hand, then checks the numbers the tweens have
 * written and the order in which callbacks were logged. A test builds its sequence first and then
 * steps time, because tweens and callbacks run inside the tick, except where Kill or Complete is
 * called directly. Positions on the timeline are in seconds from the start of the sequence, and a
 * step may end inside a tween or jump over several. Engine and log are members of the fixture, so
 * each test starts with new ones.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tween.h"

using namespace platform;

namespace {

using Log = std::vector<std::string>;

class SequenceTest : public ::testing::Test {
  protected:
    Engine engine;
    Log log;

    // The two lambdas refer to the caller's variable and not to a copy, so it must live as long as
    // the tween is played. The linear ease keeps expected values simple: half the duration is half
    // the way.
    static Tweener Lin(float& v, float end, float duration) {
        return Tweens::To([&v] { return v; }, [&v](float x) { v = x; }, end, duration).SetEase(Ease::Linear);
    }
    // The text is captured by value because the callback runs long after the caller's string may
    // be gone.
    TweenCallback Note(std::string what) {
        return [this, what] { log.push_back(what); };
    }
    // Steps of a quarter or half second are exact in binary, so they add up to timeline positions
    // without rounding error.
    void Step(double seconds = 0.25) { engine.Tick(seconds); }
};

TEST_F(SequenceTest, AppendJoinAndInsertPlaceTweensOnTheTimeline) {
    float a = 0, b = 0, c = 0, d = 0, e = 0;
    Sequence s = Tweens::Sequence();
    s.Append(Lin(a, 1, 1))
        .Join(Lin(b, 1, 0.5f))          // with a, at 0
        .Append(Lin(c, 1, 1))           // after a, at 1
        .Insert(0.5f, Lin(d, 1, 0.5f))  // at 0.5
        .Join(Lin(e, 1, 0.25f))         // with d, the last inserted
        .AppendInterval(0.5f);
    // The layout is a from 0 to 1, c from 1 to 2, then the interval to 2.5. The joined and
    // inserted tweens end by 1 and add no length.
    EXPECT_FLOAT_EQ(s.Duration(), 2.5f);
    Step(0.5);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_FLOAT_EQ(b, 1);
    EXPECT_EQ(c, 0);
    // At 0.5 s the inserted tweens are only just reached, so they still show their start value.
    EXPECT_EQ(d, 0);
    EXPECT_EQ(e, 0);
    Step(0.5);
    EXPECT_FLOAT_EQ(a, 1);
    EXPECT_FLOAT_EQ(d, 1);
    EXPECT_FLOAT_EQ(e, 1);
    EXPECT_EQ(c, 0);
    Step(0.5);
    EXPECT_FLOAT_EQ(c, 0.5f);
    Step(0.5);
    EXPECT_FLOAT_EQ(c, 1);
    EXPECT_TRUE(s.IsActive()) << "the trailing interval is still running";
    Step(0.5);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, NestedTweensReadTheirStartWhenTheSequenceReachesThem) {
    float v = 0;
    Tweens::Sequence().Append(Lin(v, 10, 1)).Append(Lin(v, 20, 1));
    // At 1 s the second tween reads 10 as its start, and halfway from 10 to 20 is 15. Had it read
    // 0 when the sequence was built, the result would be 10.
    Step(1.5);
    EXPECT_FLOAT_EQ(v, 15) << "the second tween starts from where the first ended";

    float w = 0;
    Tweens::Sequence().Append(Lin(w, 10, 1)).Append(Lin(w, 20, 1));
    Step(5);
    EXPECT_EQ(w, 20) << "one long step still plays both in order";
}

TEST_F(SequenceTest, CallbacksFireInTimelineOrder) {
    float a = 0;
    auto build = [&] {
        log.clear();
        Sequence s = Tweens::Sequence();
        // The tween ends at 0.5 and the interval at 1, where "cb@1" lands; the inserted callback
        // takes no time and moves nothing. The prepended one also takes no time, yet it goes ahead
        // of "cb@0" at the same position.
        s.AppendCallback(Note("cb@0"))
            .Append(Lin(a, 1, 0.5f).OnStart(Note("a start")).OnComplete(Note("a done")))
            .InsertCallback(0.25f, Note("cb@0.25"))
            .AppendInterval(0.5f)
            .AppendCallback(Note("cb@1"))
            .PrependCallback(Note("first"))
            .OnStart(Note("seq start"))
            .OnComplete(Note("seq done"));
    };
    build();
    Step();
    EXPECT_EQ(log, (Log{"seq start", "first", "cb@0", "a start", "cb@0.25"}));
    Step();
    EXPECT_EQ(log.back(), "a done");
    Step();
    // At 0.75 s the sequence is inside the interval, so nothing is added to the six entries so
    // far.
    EXPECT_EQ(log.size(), 6u);
    Step();
    EXPECT_EQ(log, (Log{"seq start", "first", "cb@0", "a start", "cb@0.25", "a done", "cb@1", "seq done"}));

    // One step over everything: each fires once, in order of their start times.
    a = 0;
    build();
    Step(3);
    EXPECT_EQ(log, (Log{"seq start", "first", "cb@0", "a start", "a done", "cb@0.25", "cb@1", "seq done"}));
}

TEST_F(SequenceTest, KillStopsWhereItIsWhileCompleteFinishesWithOrWithoutInnerCallbacks) {
    float a1 = 0, a2 = 0, a3 = 0;
    auto make = [&](float& a, const std::string& tag) {
        Sequence s = Tweens::Sequence();
        s.Append(Lin(a, 1, 1))
            .InsertCallback(0.5f, Note(tag + " mid"))
            .AppendCallback(Note(tag + " end"))
            .OnComplete(Note(tag + " done"))
            .OnKill(Note(tag + " killed"));
        return s;
    };
    Sequence killed = make(a1, "k");
    Sequence completed = make(a2, "c");
    Sequence loud = make(a3, "w");
    Step();
    killed.Kill();
    // A plain Complete puts the tweens at their end values but skips the callbacks on the
    // timeline; passing true runs those as well. Either way the sequence's own OnComplete runs,
    // and then OnKill. Kill runs only OnKill and leaves values where they are.
    completed.Complete();
    loud.Complete(true);
    EXPECT_FLOAT_EQ(a1, 0.25f);
    EXPECT_EQ(a2, 1);
    EXPECT_EQ(a3, 1);
    EXPECT_EQ(log, (Log{"k killed", "c done", "c killed", "w mid", "w end", "w done", "w killed"}));
    Step();
    EXPECT_FLOAT_EQ(a1, 0.25f) << "a killed sequence moves nothing more";
}

TEST_F(SequenceTest, YoyoLoopsPlayTheTimelineBackwardsCallbacksIncluded) {
    float a = 0;
    int passes = 0;
    Sequence s = Tweens::Sequence();
    // Two loops of one second, the second played backwards. At 1.25 s the position is 0.75 again,
    // and at 1.5 s it is back on the callback at 0.5, which then fires a second time.
    s.Append(Lin(a, 10, 1)).InsertCallback(0.5f, [&] { ++passes; }).SetLoops(2, LoopType::Yoyo);
    Step(0.75);
    EXPECT_FLOAT_EQ(a, 7.5f);
    EXPECT_EQ(passes, 1);
    Step(0.5);
    EXPECT_FLOAT_EQ(a, 7.5f) << "a quarter back";
    EXPECT_EQ(passes, 1);
    Step(0.25);
    EXPECT_FLOAT_EQ(a, 5);
    EXPECT_EQ(passes, 2) << "passed again on the way back";
    Step(0.5);
    EXPECT_EQ(a, 0);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, RestartLoopsPutNestedTweensBackAtTheirStart) {
    float a = 0;
    int starts = 0;
    Sequence s = Tweens::Sequence();
    s.AppendCallback([&] { ++starts; }).Append(Lin(a, 10, 1)).Append(Lin(a, 20, 1)).SetLoops(3);
    Step(1.5);
    EXPECT_FLOAT_EQ(a, 15);
    // One loop lasts 2 s, so 2.5 s is halfway through the first tween of the second loop.
    Step(1);
    EXPECT_FLOAT_EQ(a, 5) << "the second loop starts again from 0";
    EXPECT_EQ(starts, 2);
    // This step ends the second loop and plays the whole third one, whose callback at 0 must still
    // fire once.
    Step(10);
    EXPECT_EQ(a, 20);
    EXPECT_EQ(starts, 3);
    EXPECT_EQ(s.CompletedLoops(), 3);
}

TEST_F(SequenceTest, AnEaseOnTheWholeSequenceWarpsItsTimeline) {
    float a = 0;
    int calls = 0;
    Sequence s = Tweens::Sequence();
    s.Append(Lin(a, 1, 1)).InsertCallback(0.25f, [&] { ++calls; }).SetEase(Ease::InQuad);
    Step();
    // The sequence lasts 1 s, so after 0.25 s its eased position is 0.25 * 0.25 = 0.0625, still
    // short of the callback.
    EXPECT_FLOAT_EQ(a, 0.0625f);
    EXPECT_EQ(calls, 0);
    Step();
    EXPECT_FLOAT_EQ(a, 0.25f);
    EXPECT_EQ(calls, 1) << "eased time reached 0.25 at 0.5 s";
}

TEST_F(SequenceTest, NestedSequencesAndPrependShiftTheTimeline) {
    float f = 0, g = 0, p = 0;
    Sequence inner = Tweens::Sequence();
    inner.Append(Lin(f, 1, 0.5f)).SetLoops(2, LoopType::Yoyo);
    Sequence outer = Tweens::Sequence();
    // Each prepend pushes everything already there to the right, so the last one comes first:
    // interval from 0 to 0.5, p to 1, inner to 2 with its two loops, g to 3.
    outer.Append(inner).Append(Lin(g, 1, 1)).Prepend(Lin(p, 1, 0.5f)).PrependInterval(0.5f);
    EXPECT_FLOAT_EQ(outer.Duration(), 3);
    Step(0.75);
    EXPECT_FLOAT_EQ(p, 0.5f);
    EXPECT_EQ(f, 0);
    Step(0.5);  // 1.25: the inner sequence is a quarter into its 1 s (0.25 into its first loop)
    EXPECT_FLOAT_EQ(f, 0.5f);
    Step(0.5);  // 1.75: 0.25 into its yoyo loop
    EXPECT_FLOAT_EQ(f, 0.5f);
    Step(0.75);  // 2.5
    EXPECT_EQ(f, 0);
    EXPECT_FLOAT_EQ(g, 0.5f);
    EXPECT_TRUE(inner.IsActive()) << "nested tweens live as long as their sequence";
    Step(1);
    EXPECT_FALSE(inner.IsActive());
}

TEST_F(SequenceTest, BuildingRulesAreEnforcedWithLoggedErrors) {
    // Broken rules are reported in the log and not thrown, so the calls go on and the test reads
    // the messages from this capture.
    ScopedLogCapture capture;
    float v = 0, w = 0;
    Sequence started = Tweens::Sequence();
    started.AppendInterval(1);
    Step();
    Tweener late = Lin(v, 1, 1);
    // The sequence has already had a tick, so its timeline is closed. The tween is refused and the
    // duration stays at 1.
    started.Append(late);
    EXPECT_TRUE(capture->Contains(LogType::Error, "has started"));
    EXPECT_FLOAT_EQ(started.Duration(), 1);
    Step();
    EXPECT_FLOAT_EQ(v, 0.25f) << "a refused tween plays on its own";

    Sequence s = Tweens::Sequence();
    s.Append(late);
    EXPECT_TRUE(capture->Contains(LogType::Error, "already started"));
    Tweener once = Lin(w, 1, 1);
    s.Append(once);
    // A tween can belong to one sequence only; the first one keeps it and the second stays empty.
    Tweens::Sequence().Append(once);
    EXPECT_TRUE(capture->Contains(LogType::Error, "already belongs"));
    s.Append(s);
    EXPECT_TRUE(capture->Contains(LogType::Error, "cannot hold itself"));
    s.Append(Tween());
    EXPECT_TRUE(capture->Contains(LogType::Error, "no tween"));
    // A tween that loops forever would leave no end for what follows, so inside a sequence it
    // counts as one loop. A delay adds to the length of the timeline. The refused appends above
    // added nothing.
    s.Append(Lin(w, 1, 0.5f).SetLoops(-1)).Append(Lin(w, 1, 0.5f).SetDelay(0.25f));
    EXPECT_TRUE(capture->Contains(LogType::Warning, "infinite loops"));
    EXPECT_FLOAT_EQ(s.Duration(), 2.25f) << "1 + one loop of 0.5 + 0.25 delay + 0.5";
}

TEST_F(SequenceTest, ANestedTweenWhoseTargetIsDestroyedIsSkipped) {
    GameObject* moving = GameObject::Create("moving");
    Sequence s = Tweens::Sequence();
    s.Append(DOLocalMoveX(&moving->transform(), 5, 1)).AppendCallback(Note("after")).OnComplete(Note("done"));
    Step(0.5);
    // The object goes away with the tween half played. The sequence's time runs on regardless, so
    // the callback at 1 s and the completion still come.
    Object::Destroy(moving);
    Step();
    Step(1);
    EXPECT_EQ(log, (Log{"after", "done"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, CompletingANestedTweenTakesItOutOfTheSequencesPlay) {
    int marker = 0;
    float a = 0;
    Sequence s = Tweens::Sequence();
    s.Append(Lin(a, 10, 1).SetTarget(&marker)).AppendInterval(1);
    Step();
    // The address of the marker serves only as a key for finding the tween, and the result is the
    // number of tweens completed.
    EXPECT_EQ(Tweens::Complete(&marker), 1);
    EXPECT_EQ(a, 10);
    Step();
    // At 0.5 s the timeline would put the tween at 5 if the sequence still wrote to it.
    EXPECT_EQ(a, 10) << "the sequence no longer drives it";
    Step(2);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, EmptyAndCallbackOnlySequencesCompleteAtTheirFirstStep) {
    Tweens::Sequence().OnComplete(Note("empty done"));
    Tweens::Sequence().AppendCallback(Note("only")).OnComplete(Note("only done"));
    // Even a sequence with no length does nothing while it is being built, so callbacks added
    // after its creation are not missed.
    EXPECT_TRUE(log.empty());
    Step();
    // The sequences finish in the order they were made, and within one the timeline callback comes
    // before its OnComplete.
    EXPECT_EQ(log, (Log{"empty done", "only", "only done"}));
}

}  // namespace
