/*
 * Checks the gate that holds back leaving a level until registered interceptors have finished
 * their work. A test registers fake interceptors, asks the gate to defer a continuation, and steps
 * frames while the fakes write their progress into a shared journal, whose order is then compared.
 * Time for the staleness rule comes from a replaced clock, so a run can age by half a minute
 * without any frames passing. SetUp clears the journal and TearDown resets the gate, because both
 * outlive a single test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "gameplay/level/LevelExitGate.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"

namespace {

using platform::GameObject;

std::vector<std::string> journal;

// Takes the name by value, since the coroutine keeps its own copy across the waits. With zero
// frames it never suspends and finishes within the caller's step.
platform::Routine WaitFrames(std::string name, int frames) {
    for (int i = 0; i < frames; ++i) co_await platform::WaitForNextFrame{};
    journal.push_back(name + " waited");
}

// Its switches are read while the work runs, so a test can change them midway, for instance to let
// an endless run finish. The object must outlive its routine, which reads these members on every
// resume.
class FakeInterceptor : public ILevelExitInterceptor {
  public:
    explicit FakeInterceptor(std::string name) : name_(std::move(name)) {}
    bool HasWork() override {
        if (hasWorkThrows) throw std::runtime_error(name_ + " cannot tell");
        return hasWork;
    }
    bool IsWaitingForUser() override { return waitingForUser; }
    // Not a coroutine itself, so the run is counted at the moment of the call, even if the work
    // behind it is later abandoned.
    platform::Routine Run() override {
        ++runs;
        return Work();
    }

    bool hasWork = true;
    bool hasWorkThrows = false;
    bool waitingForUser = false;
    bool throwsInWork = false;
    bool forever = false;
    int frames = 1;
    int runs = 0;

  private:
    platform::Routine Work() {
        journal.push_back(name_ + " started");
        co_await WaitFrames(name_, frames);  // a nested routine
        // Comes after the nested wait, so the failure reaches the gate on a later frame and not
        // during the request.
        if (throwsInWork) throw std::runtime_error(name_ + " broke");
        while (forever) co_await platform::WaitForNextFrame{};
        journal.push_back(name_ + " done");
    }
    std::string name_;
};

class LevelExitGateTest : public ::testing::Test {
  protected:
    void SetUp() override {
        journal.clear();
        // Age is measured by this value alone; ticking the engine does not make a run older.
        LevelExitGate::Clock = [this] { return now; };
    }
    void TearDown() override { LevelExitGate::ResetForTests(); }

    // Marks the entry when the gate still counts as running. A plain name in the journal therefore
    // also proves that the gate had finished before it called the continuation.
    std::function<void()> Continuation(std::string name) {
        return [name] { journal.push_back(name + (LevelExitGate::IsRunning() ? " (while running)" : "")); };
    }

    platform::Engine engine;
    platform::ScopedLogCapture log;
    float now = 100.f;
};

// False tells the caller to carry on with the exit itself; the gate keeps no hold of the
// continuation and will not call it later.
TEST_F(LevelExitGateTest, NothingToWaitForAnswersFalse) {
    EXPECT_FALSE(LevelExitGate::TryDefer(Continuation("exit")));
    FakeInterceptor idle("idle");
    idle.hasWork = false;
    LevelExitGate::Register(&idle);
    EXPECT_FALSE(LevelExitGate::TryDefer(Continuation("exit")));
    EXPECT_FALSE(LevelExitGate::IsRunning());
    engine.RunFrames(3);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(idle.runs, 0);
}

TEST_F(LevelExitGateTest, RunsEveryInterceptorWithWorkThenTheContinuationOnce) {
    FakeInterceptor first("first"), idle("idle"), second("second");
    idle.hasWork = false;
    second.frames = 2;
    LevelExitGate::Register(&first);
    LevelExitGate::Register(&first);  // kept once
    LevelExitGate::Register(&idle);
    LevelExitGate::Register(&second);
    EXPECT_EQ(LevelExitGate::Interceptors().size(), 3u);

    EXPECT_TRUE(LevelExitGate::TryDefer(Continuation("exit")));
    EXPECT_TRUE(LevelExitGate::IsRunning());
    ASSERT_TRUE(engine.RunUntil([] { return !LevelExitGate::IsRunning(); }, 20));
    // Extra frames after the end, so that a second call of the continuation would show up in the
    // journal.
    engine.RunFrames(3);
    EXPECT_EQ(journal, (std::vector<std::string>{"first started", "first waited", "first done",
                                                 "second started", "second waited", "second done", "exit"}));
    EXPECT_EQ(first.runs, 1);
    EXPECT_EQ(idle.runs, 0);
    // The run lives on its own kept object, so it survives the scene change it holds back.
    ASSERT_NE(LevelExitGateRunner::Instance(), nullptr);
    EXPECT_EQ(LevelExitGateRunner::Instance()->gameObject().name(), "LevelExitGateRunner");
    EXPECT_EQ(LevelExitGateRunner::Instance()->gameObject().scene().name, "DontDestroyOnLoad");
}

// The second request also gets true, although its continuation is discarded: the exit already
// under way will serve, and the caller must not leave on its own. Ten seconds is still too young
// to count as stale.
TEST_F(LevelExitGateTest, RequestDuringARunIsDropped) {
    FakeInterceptor work("work");
    work.frames = 3;
    LevelExitGate::Register(&work);
    ASSERT_TRUE(LevelExitGate::TryDefer(Continuation("first exit")));
    engine.RunFrames(1);
    now += 10.f;
    EXPECT_TRUE(LevelExitGate::TryDefer(Continuation("second exit")));
    engine.RunFrames(10);
    EXPECT_EQ(journal.back(), "first exit");
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "second exit"), 0);
    EXPECT_EQ(work.runs, 1);
}

// A run older than the limit is given up when the next request arrives, unless its interceptor
// reports that it waits for the player. The rows sit just below the limit, just above it, and far
// above it with a waiting player.
TEST_F(LevelExitGateTest, StaleRunIsReleasedUnlessItsInterceptorWaitsForThePlayer) {
    struct Case {
        float age;
        bool waitingForUser;
        bool released;
    };
    const Case cases[] = {{29.9f, false, false}, {31.f, false, true}, {120.f, true, false}};
    for (const Case& c : cases) {
        LevelExitGate::ResetForTests();
        LevelExitGate::Clock = [this] { return now; };
        journal.clear();
        log->Clear();
        FakeInterceptor stuck("stuck");
        stuck.forever = true;
        stuck.waitingForUser = c.waitingForUser;
        LevelExitGate::Register(&stuck);
        ASSERT_TRUE(LevelExitGate::TryDefer(Continuation("old exit")));
        engine.RunFrames(2);
        now += c.age;

        EXPECT_TRUE(LevelExitGate::TryDefer(Continuation("new exit"))) << c.age;
        EXPECT_EQ(log->Contains(platform::LogType::Error, "[LevelExitGate] stale after"), c.released)
            << c.age;
        // Two runs means the release was followed by a new start, because the interceptor still
        // has work. One run means the old one was left in place and the new request dropped.
        EXPECT_EQ(stuck.runs, c.released ? 2 : 1) << c.age;  // a fresh run starts when work remains
        if (c.released) {
            EXPECT_TRUE(log->Contains(platform::LogType::Error,
                                      "[LevelExitGate] stale after 31s (FakeInterceptor), force release"));
            // The new run finishes; only its own continuation is called.
            stuck.forever = false;
            engine.RunFrames(5);
            EXPECT_EQ(std::count(journal.begin(), journal.end(), "old exit"), 0);
            EXPECT_EQ(std::count(journal.begin(), journal.end(), "new exit"), 1);
        }
        // Done while the interceptor is still in scope, so that neither the gate nor a suspended
        // routine holds on to it once this pass ends.
        LevelExitGate::Unregister(&stuck);
        LevelExitGate::ResetForTests();
        engine.RunFrames(1);
    }
}

// An exception while asking for work counts as having none, and one during the work ends that
// interceptor's turn. Both are logged, and the remaining interceptors and the exit still go ahead.
TEST_F(LevelExitGateTest, FaultyInterceptorsAreSkipped) {
    FakeInterceptor asks("asks"), breaks("breaks"), fine("fine");
    asks.hasWorkThrows = true;
    breaks.throwsInWork = true;
    LevelExitGate::Register(&asks);
    LevelExitGate::Register(&breaks);
    LevelExitGate::Register(&fine);
    EXPECT_TRUE(LevelExitGate::TryDefer(Continuation("exit")));
    engine.RunFrames(10);
    EXPECT_EQ(journal, (std::vector<std::string>{"breaks started", "breaks waited", "fine started",
                                                 "fine waited", "fine done", "exit"}));
    EXPECT_TRUE(log->Contains(platform::LogType::Exception, "asks cannot tell"));
    EXPECT_TRUE(log->Contains(platform::LogType::Exception, "breaks broke"));
    EXPECT_FALSE(LevelExitGate::IsRunning());
}

// Pins the timing to exact frames: when a nested routine ends, its parent goes on in the same
// frame and does not lose another one.
TEST_F(LevelExitGateTest, NestedRoutinesStepInTheSameFrameAndTheContinuationFollowsTheLastWait) {
    // One frame of waiting inside a nested routine: the continuation comes exactly one frame after
    // the request, after the gate has stopped running.
    FakeInterceptor work("work");
    LevelExitGate::Register(&work);
    const int requestFrame = platform::Time::frameCount();
    int continuedFrame = -1;
    bool runningAtContinuation = true;
    ASSERT_TRUE(LevelExitGate::TryDefer([&] {
        continuedFrame = platform::Time::frameCount();
        runningAtContinuation = LevelExitGate::IsRunning();
    }));
    EXPECT_EQ(journal, std::vector<std::string>{"work started"});  // first step at once
    engine.RunFrames(5);
    EXPECT_EQ(continuedFrame, requestFrame + 1);
    EXPECT_FALSE(runningAtContinuation);

    // Work that never waits finishes inside the request itself.
    work.frames = 0;
    int calls = 0;
    // Still answers true although the exit has already happened inside the call, so a caller must
    // not read true as "later".
    EXPECT_TRUE(LevelExitGate::TryDefer([&] { ++calls; }));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(LevelExitGate::IsRunning());
}

// An interceptor whose every run counts its own steps, so a test can tell an abandoned run's
// routine from the run that replaced it.
class CountingInterceptor : public ILevelExitInterceptor {
  public:
    bool HasWork() override { return true; }
    bool IsWaitingForUser() override { return false; }
    platform::Routine Run() override {
        // Each run gets its own counter and passes on its index, not a reference, because a later
        // run may make the vector move its elements.
        steps.push_back(0);
        return Work(steps.size() - 1);
    }
    std::vector<int> steps;

  private:
    platform::Routine Work(size_t run) {
        for (;;) {
            co_await platform::WaitForNextFrame{};
            ++steps[run];
        }
    }
};

// Has no behaviour of its own; it only gives the gate another object to step its routines on.
class TestRunnerHost : public platform::Behaviour {};

TEST_F(LevelExitGateTest, AnAbandonedRunTakesNoFurtherStepWhateverRunnerStepsIt) {
    // The replaced runner goes first, before the default pass has the gate create a runner object
    // of its own, which the null check below must not find.
    for (const bool replacedRunner : {true, false}) {
        SCOPED_TRACE(replacedRunner ? "replaced runner" : "default runner");
        LevelExitGate::ResetForTests();
        LevelExitGate::Clock = [this] { return now; };
        journal.clear();
        platform::Ref<TestRunnerHost> host =
            GameObject::Create("TestRunner")->AddComponent<TestRunnerHost>();
        if (replacedRunner) LevelExitGate::CoroutineRunner = [host]() -> platform::Behaviour* { return host.Get(); };
        CountingInterceptor stuck;
        LevelExitGate::Register(&stuck);

        ASSERT_TRUE(LevelExitGate::TryDefer(Continuation("old exit")));
        engine.RunFrames(3);
        ASSERT_EQ(stuck.steps, std::vector<int>{3});
        now += 31.f;
        ASSERT_TRUE(LevelExitGate::TryDefer(Continuation("new exit")));  // stale: released, run again
        ASSERT_EQ(stuck.steps.size(), 2u);
        // Four frames later the counters must read 3 and 4. If the abandoned routine were still
        // being stepped, the first would have reached 7.
        engine.RunFrames(4);
        EXPECT_EQ(stuck.steps[0], 3) << "the abandoned run stepped its interceptor on";
        EXPECT_EQ(stuck.steps[1], 4);
        if (replacedRunner) {
            EXPECT_EQ(LevelExitGateRunner::Instance(), nullptr) << "the replaced runner steps it";
        }

        LevelExitGate::ResetForTests();
        // Lets two more frames pass, so a routine that survived the reset would raise its counter
        // from 4 to 6.
        engine.RunFrames(2);
        EXPECT_EQ(stuck.steps[1], 4) << "a reset stops the run in progress too";
        EXPECT_TRUE(journal.empty());
        platform::Object::DestroyImmediate(&host->gameObject());
    }
}

}  // namespace
