/*
 * Checks tasks built on coroutines: when their bodies run, where they resume, and what becomes of
 * errors and of tasks still suspended when the engine goes. A task runs at once up to its first
 * real wait. With no engine, completing a source resumes its awaiters inside that call; with one,
 * frame waits and completions from another thread resume during Tick. Sources and captured
 * variables are used by reference, so they must stay alive while a body may still resume.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/Task.h"
#include "platform/engine/Time.h"

using namespace platform;

namespace {

std::vector<std::string> g_order;

Task<int> Child(TaskCompletionSource<int>& source) {
    g_order.push_back("child start");
    int v = co_await source.GetTask();
    g_order.push_back("child resumed");
    co_return v * 2;
}

Task<> Parent(TaskCompletionSource<int>& source, int& out) {
    g_order.push_back("parent start");
    out = co_await Child(source);
    g_order.push_back("parent resumed");
}

TEST(Task, RunsEagerlyAndResumesAwaitersInOrder) {
    g_order.clear();
    TaskCompletionSource<int> source;
    int out = 0;
    Task<> parent = Parent(source, out);
    EXPECT_EQ(g_order, (std::vector<std::string>{"parent start", "child start"}));
    EXPECT_FALSE(parent.IsCompleted());
    // The continuations run inside this call, child before parent: 21 comes back doubled, so out
    // becomes 42.
    source.SetResult(21);
    EXPECT_EQ(g_order,
              (std::vector<std::string>{"parent start", "child start", "child resumed", "parent resumed"}));
    EXPECT_TRUE(parent.IsCompletedSuccessfully());
    EXPECT_EQ(out, 42);
    EXPECT_THROW(source.SetResult(1), InvalidOperationException);
}

Task<int> Fails() {
    // Awaiting a finished task does not suspend, but it makes this function a coroutine, so the
    // throw is stored in the task and does not leave the call.
    co_await Task<>::CompletedTask();
    throw ArgumentException("bad argument");
}

Task<std::string> Catches() {
    try {
        // The stored exception is thrown again here, with its type kept, so the handler can match
        // it.
        co_await Fails();
    } catch (const ArgumentException& e) {
        co_return std::string("caught: ") + e.what();
    }
    co_return "not thrown";
}

TEST(Task, ExceptionsReachTheAwaiter) {
    auto t = Catches();
    ASSERT_TRUE(t.IsCompleted());
    EXPECT_EQ(t.Result(), "caught: bad argument");
    auto f = Fails();
    EXPECT_TRUE(f.IsFaulted());
    EXPECT_THROW(f.Result(), ArgumentException);
}

TEST(Task, FireAndForgetAndUnobservedErrorsAreLogged) {
    ScopedLogCapture log;
    Fails().Forget();
    EXPECT_TRUE(log->Contains(LogType::Exception, "bad argument"));
    // Both cases carry the text "bad argument", so the first entry is cleared before the second
    // check.
    log->Clear();
    { auto dropped = Fails(); }
    // The task was destroyed without its result being read, which is logged as an error with its
    // own prefix.
    EXPECT_TRUE(log->Contains(LogType::Error, "Unobserved task exception: bad argument"));
}

Task<> WaitsOnFrames(std::vector<std::string>& steps) {
    steps.push_back("start@" + std::to_string(Time::frameCount()));
    co_await Task<>::Yield();
    steps.push_back("yield@" + std::to_string(Time::frameCount()));
    co_await WaitForSeconds{1.f};
    steps.push_back("second@" + std::to_string(Time::frameCount()));
    co_await Delay(0.f);
    steps.push_back("delay@" + std::to_string(Time::frameCount()));
}

TEST(Task, AwaitsFrameWaitsAndYieldsThroughTheMainThreadQueue) {
    Engine engine;
    std::vector<std::string> steps;
    auto t = WaitsOnFrames(steps);
    EXPECT_EQ(steps, (std::vector<std::string>{"start@0"}));
    engine.Tick();
    EXPECT_EQ(steps.back(), "yield@1") << "resumed at the start of the next frame";
    // One second is about 60 frames; the limit of 200 keeps a task that never ends from hanging
    // the test.
    engine.RunUntil([&] { return t.IsCompleted(); }, 200);
    ASSERT_TRUE(t.IsCompleted());
    EXPECT_EQ(steps.size(), 4u);
}

TEST(Task, CompletionFromAWorkerThreadResumesOnTheMainThread) {
    Engine engine;
    TaskCompletionSource<int> source;
    std::thread::id resumedOn;
    auto body = [&]() -> Task<int> {  // named: the coroutine keeps using its captures
        int v = co_await source.GetTask();
        resumedOn = std::this_thread::get_id();
        co_return v;
    };
    auto task = body();
    std::thread worker([&] { source.SetResult(7); });
    // After the join the result is surely set, so the next check shows that setting it did not
    // resume the body on the worker.
    worker.join();
    EXPECT_FALSE(task.IsCompleted()) << "waits for the main-thread queue";
    engine.Tick();
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.Result(), 7);
    EXPECT_EQ(resumedOn, std::this_thread::get_id());
}

TEST(Task, EngineShutdownDestroysSuspendedTasksAndRunsTheirGuards) {
    // Declared outside the block, because the guards write to it while the engine is being torn
    // down.
    int guards = 0;
    struct Guard {
        int* n;
        ~Guard() { ++*n; }
    };
    {
        Engine engine;
        TaskCompletionSource<> never;
        auto waiting = [&]() -> Task<> {
            Guard g{&guards};
            co_await never.GetTask();
        };
        auto sleeping = [&]() -> Task<> {
            Guard g{&guards};
            co_await WaitForSeconds{100};
        };
        waiting().Forget();
        sleeping().Forget();
        engine.Tick();
    }
    EXPECT_EQ(guards, 2);
}

TEST(Task, WhenAllWaitsForEveryTask) {
    TaskCompletionSource<> a, b;
    auto all = WhenAll({a.GetTask(), b.GetTask()});
    a.SetResult();
    // Only one of the two has finished, so the combined task is still pending.
    EXPECT_FALSE(all.IsCompleted());
    b.SetException(std::make_exception_ptr(TimeoutException("late")));
    EXPECT_TRUE(all.IsFaulted());
    EXPECT_THROW(all.Result(), TimeoutException);
}

}  // namespace

namespace {

TEST(Task, CompletingAfterShutdownDoesNotResumeDestroyedFrames) {
    // Outlives the engine on purpose: it is completed after the frame that awaited it is gone.
    TaskCompletionSource<int> source;
    int resumed = 0;
    auto waiter = [&]() -> Task<> {
        co_await source.GetTask();
        ++resumed;
    };
    {
        Engine engine;
        waiter().Forget();
    }
    source.SetResult(1);  // the waiting frame went with the engine
    EXPECT_EQ(resumed, 0);
}

}  // namespace
