/*
 * Checks coroutines that a Behaviour hosts and the engine steps frame by frame: when each kind of
 * wait ends, and what stops a routine early. Tests start routines on a host, advance the engine
 * with Tick or RunFrames, and compare the labels the routines pushed, mostly of the form
 * "step@frame". Guard objects inside the coroutine frames show when a frame is destroyed. The
 * expected frame numbers fit a time step of 1/60 s, and frame 0 is the time before the first Tick.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

using namespace platform;

namespace {

struct Host : Behaviour {};

// Records where a routine got to, and whether its guard ran.
struct Probe {
    std::vector<std::string> steps;
    int guardsRun = 0;
};

// Lives as a local inside a coroutine frame, so its destructor runs both when the body ends and
// when a suspended frame is destroyed. The probe is not owned and must outlive the frame.
struct Guard {
    Probe* probe;
    ~Guard() { ++probe->guardsRun; }
};

class RoutineTest : public ::testing::Test {
  protected:
    // Comes first so that it exists when the initialisers below create the object and its
    // component.
    Engine engine;
    GameObject* go = GameObject::Create("host");
    Host* host = go->AddComponent<Host>();
    // Declared last, so it is destroyed before the engine; a routine with a Guard on it has to be
    // over by the end of the test.
    Probe probe;
};

// Passes through three kinds of wait in turn, so the number of entries in steps tells which wait
// it is held in: one entry for the frame wait, two for the seconds, three for the end of the
// frame.
Routine Steps(Probe& p) {
    Guard guard{&p};
    p.steps.push_back("first@" + std::to_string(Time::frameCount()));
    co_await WaitForNextFrame{};
    p.steps.push_back("next@" + std::to_string(Time::frameCount()));
    co_await WaitForSeconds{0.5f};
    p.steps.push_back("seconds@" + std::to_string(Time::frameCount()));
    co_await WaitForEndOfFrame{};
    p.steps.push_back("eof@" + std::to_string(Time::frameCount()));
}

TEST_F(RoutineTest, FirstStepRunsInsideTheStartCallThenEachWait) {
    auto handle = host->StartCoroutine(Steps(probe));
    ASSERT_EQ(probe.steps, (std::vector<std::string>{"first@0"})) << "first step inside StartCoroutine";
    EXPECT_TRUE(handle.IsRunning());
    engine.Tick();
    EXPECT_EQ(probe.steps.back(), "next@1");
    // Reaches frame 30. The half-second wait began in frame 1, and 29 steps of 1/60 s make about
    // 0.483 s.
    engine.RunFrames(29);
    EXPECT_EQ(probe.steps.size(), 2u) << "0.5 s of game time not yet passed at frame 30";
    engine.RunFrames(2);
    ASSERT_EQ(probe.steps.size(), 4u);
    // Cuts out "@" and the frame number, so the check holds whichever of the two last frames ended
    // the wait.
    std::string frame = probe.steps[2].substr(probe.steps[2].find('@'));
    EXPECT_EQ(probe.steps[3], "eof" + frame) << "the end of the same frame";
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(probe.guardsRun, 1);
}

TEST_F(RoutineTest, ScaledSecondsFollowTimeScaleButRealSecondsDoNot) {
    // Captures nothing and takes its inputs as parameters, which are kept in the coroutine frame.
    auto waiter = [](Probe& p, bool real) -> Routine {
        if (real) {
            co_await WaitForSecondsRealtime{1.f};
        } else {
            co_await WaitForSeconds{1.f};
        }
        p.steps.push_back(real ? "real" : "scaled");
    };
    Time::SetTimeScale(0.f);
    host->StartCoroutine(waiter(probe, false));
    host->StartCoroutine(waiter(probe, true));
    // One second is 60 steps, with one spare for rounding. At time scale 0 game time stands still,
    // so only the realtime wait can end.
    engine.RunFrames(61);
    EXPECT_EQ(probe.steps, (std::vector<std::string>{"real"}));
    Time::SetTimeScale(1.f);
    engine.RunFrames(61);
    EXPECT_EQ(probe.steps, (std::vector<std::string>{"real", "scaled"}));
}

TEST_F(RoutineTest, WaitUntilMetAlreadyGoesOnAtOnceElseChecksEachFrame) {
    bool flag = true;
    auto routine = [](Probe& p, bool& f) -> Routine {
        co_await WaitUntil{[&] { return f; }};
        p.steps.push_back("a");
        // Writes through the reference to the test's own flag, so the next wait finds its
        // condition false and has to suspend.
        f = false;
        co_await WaitUntil{[&] { return f; }};
        p.steps.push_back("b");
    };
    host->StartCoroutine(routine(probe, flag));
    EXPECT_EQ(probe.steps, (std::vector<std::string>{"a"}));
    engine.RunFrames(3);
    EXPECT_EQ(probe.steps.size(), 1u);
    flag = true;
    engine.Tick();
    EXPECT_EQ(probe.steps, (std::vector<std::string>{"a", "b"}));
}

TEST_F(RoutineTest, DeactivatingTheHostStopsItsRoutinesAndRunsTheirGuards) {
    host->StartCoroutine(Steps(probe));
    engine.Tick();
    go->SetActive(false);
    EXPECT_EQ(probe.guardsRun, 1) << "the frame is destroyed at once";
    go->SetActive(true);
    // Well past the half second the routine was waiting for, so a surviving routine would have
    // added its third entry.
    engine.RunFrames(60);
    EXPECT_EQ(probe.steps.size(), 2u) << "a stopped routine never resumes";
}

TEST_F(RoutineTest, DestroyingTheHostStopsNestedRoutinesToo) {
    auto inner = [](Probe& p) -> Routine {
        Guard guard{&p};
        co_await WaitForSeconds{10};
        p.steps.push_back("inner done");
    };
    // Captures inner by reference. Captures live in the lambda object, not in the coroutine frame,
    // so both lambdas must outlive the routines made from them.
    auto outer = [&](Probe& p) -> Routine {
        Guard guard{&p};
        p.steps.push_back("outer");
        co_await inner(p);
        p.steps.push_back("outer done");
    };
    host->StartCoroutine(outer(probe));
    EXPECT_EQ(probe.steps, (std::vector<std::string>{"outer"}));
    Object::Destroy(go);
    // Both guards have run before any further Tick: the outer frame, suspended on the inner one,
    // goes along with it.
    EXPECT_EQ(probe.guardsRun, 2);
    engine.RunFrames(5);
    EXPECT_EQ(probe.steps.size(), 1u);
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndAndErrorsStopTheRoutine) {
    auto inner = [](Probe& p) -> Routine {
        p.steps.push_back("inner");
        co_await WaitForNextFrame{};
        // Thrown after a wait, so the error arises during Tick and not inside the StartCoroutine
        // call.
        throw std::runtime_error("inner failed");
    };
    auto outer = [&](Probe& p) -> Routine {
        Guard guard{&p};
        co_await inner(p);
        p.steps.push_back("unreachable");
    };
    ScopedLogCapture log;
    auto handle = host->StartCoroutine(outer(probe));
    // The exception passes from inner through the co_await into outer, which unwinds and runs its
    // guard. It ends up in the log and does not leave Tick.
    engine.Tick();
    EXPECT_EQ(probe.steps, (std::vector<std::string>{"inner"}));
    EXPECT_TRUE(log->Contains(LogType::Exception, "inner failed"));
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(probe.guardsRun, 1);
}

TEST_F(RoutineTest, StopByHandleFromInsideAnotherRoutineAndWaitForARoutine) {
    auto handle = host->StartCoroutine(Steps(probe));
    auto watcher = [&](RoutineHandle other) -> Routine {
        // Waits for a routine that was started separately; being stopped counts as an end, just
        // like running to completion.
        co_await other;
        probe.steps.push_back("other ended");
    };
    host->StartCoroutine(watcher(handle));
    host->StopCoroutine(handle);
    EXPECT_EQ(probe.guardsRun, 1);
    engine.Tick();
    EXPECT_EQ(probe.steps.back(), "other ended");
    host->StopCoroutine(RoutineHandle{});  // an empty handle does nothing
}

TEST_F(RoutineTest, InactiveHostCannotStartARoutine) {
    ScopedLogCapture log;
    go->SetActive(false);
    auto handle = host->StartCoroutine(Steps(probe));
    EXPECT_FALSE(handle);
    // Calling Steps only creates the routine. Its body has not begun, because the refused start
    // never ran the first step.
    EXPECT_TRUE(probe.steps.empty());
    EXPECT_TRUE(log->Contains(LogType::Error, "inactive"));
}

TEST_F(RoutineTest, InvokeByNameAfterADelayAndCancel) {
    int calls = 0;
    host->RegisterInvokable("Ping", [&] { ++calls; });
    host->Invoke("Ping", 1.f);
    EXPECT_TRUE(host->IsInvoking("Ping"));
    // 59 steps of 1/60 s are about 0.983 s, just short of the delay; the two frames after that
    // pass it.
    engine.RunFrames(59);
    EXPECT_EQ(calls, 0);
    engine.RunFrames(2);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(host->IsInvoking("Ping"));

    host->Invoke("Ping", 0.5f);
    host->CancelInvoke("Ping");
    // Twice the cancelled delay, so a call that was still pending would have raised the count to
    // 2.
    engine.RunFrames(60);
    EXPECT_EQ(calls, 1);

    ScopedLogCapture log;
    // The unknown name is reported by the Invoke call itself, without waiting for a Tick.
    host->Invoke("Missing", 0.f);
    EXPECT_TRUE(log->Contains(LogType::Error, "Host.Missing couldn't be called"));
}

// Routines waiting for frames, for seconds and for conditions, mixed, with some ending and
// being stopped on the way, so the list closes up under the ones still running: each one still
// steps exactly when its own wait is over, and in start order within the pass.
TEST_F(RoutineTest, MixedWaitsKeepTheirTimesWhileOthersEndAndAreStopped) {
    bool flag = false;
    // Has no end of its own and runs until it is stopped or its host goes. The name is taken by
    // value, because a reference to the temporary string would dangle after the first wait.
    auto everyFrame = [&](std::string name) -> Routine {
        for (;;) {
            probe.steps.push_back(name + "@" + std::to_string(Time::frameCount()));
            co_await WaitForNextFrame{};
        }
    };
    auto sleeper = [&](std::string name, float seconds) -> Routine {
        co_await WaitForSeconds{seconds};
        probe.steps.push_back(name + "@" + std::to_string(Time::frameCount()));
    };
    auto untilFlag = [&]() -> Routine {
        co_await WaitUntil{[&] { return flag; }};
        probe.steps.push_back("flag@" + std::to_string(Time::frameCount()));
        co_await WaitForEndOfFrame{};
        probe.steps.push_back("eof@" + std::to_string(Time::frameCount()));
    };
    host->StartCoroutine(sleeper("short", 0.04f));
    RoutineHandle longSleep = host->StartCoroutine(sleeper("long", 100.f));
    host->StartCoroutine(everyFrame("a"));
    host->StartCoroutine(untilFlag());
    host->StartCoroutine(everyFrame("b"));
    // Drops "a@0" and "b@0", which were pushed inside the StartCoroutine calls.
    probe.steps.clear();
    engine.RunFrames(3);  // short ends at frame 3, the first past 0.04 s
    EXPECT_EQ(probe.steps,
              (std::vector<std::string>{"a@1", "b@1", "a@2", "b@2", "short@3", "a@3", "b@3"}));
    // Takes out an entry listed ahead of a, the flag routine and b, which must keep their order
    // and miss no frame.
    host->StopCoroutine(longSleep);
    probe.steps.clear();
    engine.Tick();
    // Set between two ticks, so frame 5 is the first to see it. The routine was started between a
    // and b, and its entry falls between theirs.
    flag = true;
    engine.Tick();
    EXPECT_EQ(probe.steps, (std::vector<std::string>{"a@4", "b@4", "a@5", "flag@5", "b@5", "eof@5"}))
        << "the end-of-frame wait issued in frame 5's update pass ends in frame 5's end-of-frame pass";
}

// Many routines, most asleep for long: runs of sleepers are passed at once, and a routine that
// wakes early among them, or waits for every frame, still steps when its wait is over, also
// after the list closes up under it.
TEST_F(RoutineTest, RoutinesWakingAmongManySleepersStepOnTime) {
    auto sleeper = [&](std::string name, float seconds) -> Routine {
        co_await WaitForSeconds{seconds};
        probe.steps.push_back(name + "@" + std::to_string(Time::frameCount()));
    };
    auto everyFrame = [&](std::string name) -> Routine {
        for (;;) {
            // Waits before it records, so there is no entry for frame 0.
            co_await WaitForNextFrame{};
            probe.steps.push_back(name + "@" + std::to_string(Time::frameCount()));
        }
    };
    std::vector<RoutineHandle> handles;
    for (int k = 0; k < 40; ++k) {
        if (k == 5) {
            handles.push_back(host->StartCoroutine(everyFrame("frames")));
        } else if (k == 20) {
            handles.push_back(host->StartCoroutine(sleeper("early", 0.04f)));
        } else if (k == 37) {
            handles.push_back(host->StartCoroutine(sleeper("later", 0.09f)));
        } else {
            handles.push_back(host->StartCoroutine(sleeper("long" + std::to_string(k), 100.f)));
        }
    }
    engine.Tick();
    // Both stopped routines stand ahead of "early" and "later" in start order, so the list closes
    // up while those two are still asleep.
    host->StopCoroutine(handles[5]);
    host->StopCoroutine(handles[3]);
    engine.RunFrames(6);
    // 0.04 s lies between 2/60 and 3/60, so "early" steps at frame 3; 0.09 s lies between 5/60 and
    // 6/60, so "later" steps at frame 6.
    EXPECT_EQ(probe.steps, (std::vector<std::string>{"frames@1", "early@3", "later@6"}));
    for (int k : {0, 16, 39}) EXPECT_TRUE(handles[static_cast<size_t>(k)].IsRunning()) << k;
}

// A wait's own test that starts routines grows the routine list in the middle of the routine
// pass: the routines listed after it still step in that pass, and the new ones only from the next.
TEST_F(RoutineTest, RoutinesStartedByAWaitsTestStepFromTheNextPass) {
    std::vector<int> spawned, after;
    bool spawn = false;
    auto ticker = [&](std::vector<int>& frames) -> Routine {
        for (;;) {
            frames.push_back(Time::frameCount());
            co_await WaitForNextFrame{};
        }
    };
    auto spawner = [&]() -> Routine {
        WaitUntil ready{[&] {
            if (!spawn) return false;
            for (int k = 0; k < 64; ++k) host->StartCoroutine(ticker(spawned));
            // Being true ends the wait, so the 64 starts happen once.
            return true;
        }};
        co_await ready;
    };
    // The spawner is started first, so the list grows while the ticker after it has yet to step in
    // that pass.
    host->StartCoroutine(spawner());
    host->StartCoroutine(ticker(after));
    engine.RunFrames(2);
    spawn = true;
    engine.Tick();
    const int at = Time::frameCount();
    engine.Tick();
    // Frame 3 holds only the steps made inside StartCoroutine; 128 here would mean the new
    // routines also stepped in the running pass.
    EXPECT_EQ(std::count(spawned.begin(), spawned.end(), at), 64) << "their first steps, at the start";
    EXPECT_EQ(std::count(spawned.begin(), spawned.end(), at + 1), 64);
    EXPECT_EQ(spawned.size(), 128u);
    // Frame 0 is the start itself, then one entry per Tick: nothing skipped or stepped twice while
    // the list grew.
    EXPECT_EQ(after, (std::vector<int>{0, 1, 2, 3, 4}));
}

}  // namespace

// Stopping a host's routines reaches every one it started (one started by a stopped routine's
// guard too) and no other host's.
TEST_F(RoutineTest, StoppingAHostsRoutinesLeavesOtherHostsRunning) {
    Host* other = GameObject::Create("other")->AddComponent<Host>();
    Probe otherProbe;
    Probe restarted;
    auto restarting = [&](Probe& p) -> Routine {
        struct Restart {
            Host* host;
            Probe* into;
            // Starts a routine on the very host whose routines are being stopped, so the stop has
            // to cope with its list changing meanwhile.
            ~Restart() { host->StartCoroutine(Steps(*into)); }
        } restart{host, &restarted};
        Guard guard{&p};
        co_await WaitForSeconds{10};
    };
    host->StartCoroutine(Steps(probe));
    other->StartCoroutine(Steps(otherProbe));
    host->StartCoroutine(restarting(probe));
    engine.Tick();
    host->StopAllCoroutines();
    // One guard from Steps and one from restarting; the routine started by Restart reports to
    // another probe.
    EXPECT_EQ(probe.guardsRun, 2);
    EXPECT_EQ(restarted.guardsRun, 1) << "started while the host's routines were stopped";
    engine.RunFrames(60);
    EXPECT_EQ(otherProbe.steps.size(), 4u) << "the other host's routine ran to its end";
    EXPECT_EQ(probe.steps.size(), 2u);

    // Routines that ended are let go; the host starts and stops new ones as before.
    RoutineHandle again = host->StartCoroutine(Steps(probe));
    EXPECT_TRUE(again.IsRunning());
    Object::Destroy(go);
    EXPECT_FALSE(again.IsRunning());
    EXPECT_EQ(probe.guardsRun, 3);
}
