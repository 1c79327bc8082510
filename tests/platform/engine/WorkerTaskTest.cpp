/*
 * Runs work on WorkerTask threads and checks how it ends. A CancellationTokenSource hands its
 * token to Run, the work waits on that token or asks it to throw, and the test blocks in Wait
 * before reading the status or anything the work wrote. Tokens with no source and tasks with no
 * work are checked as well.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "platform/engine/Exceptions.h"
#include "platform/engine/WorkerTask.h"

using namespace platform;
using namespace std::chrono_literals;

namespace {

// Generous bounds: they only keep a broken worker from hanging the run.
constexpr auto kBound = 5s;

TEST(WorkerTask, CancellingEndsAWaitEarlyOnTheWorkerThread) {
    CancellationTokenSource source;
    // Starts as true, so the false expected below can only come from WaitFor returning false
    // because it was cut short.
    std::atomic<bool> waitedItsFullTime{true};
    std::thread::id worker;
    WorkerTask task = WorkerTask::Run(
        [&](const CancellationToken& token) {
            worker = std::this_thread::get_id();
            // Far longer than the test's bound: only the cancellation can end it in time.
            waitedItsFullTime = token.WaitFor(std::chrono::milliseconds(60'000));
        },
        source.Token());
    EXPECT_TRUE(task.IsValid());
    EXPECT_FALSE(task.IsCompleted()) << "its wait outlasts the test";
    source.Cancel();
    source.Cancel();  // a second request changes nothing
    // Both locals are captured by reference, and worker is a plain thread id, so this wait must
    // succeed before either is read. ASSERT ends the test here otherwise.
    ASSERT_TRUE(task.Wait(kBound));
    EXPECT_FALSE(waitedItsFullTime);
    EXPECT_EQ(task.Status(), WorkerTaskStatus::RanToCompletion);
    EXPECT_NE(worker, std::this_thread::get_id());
    EXPECT_TRUE(source.Token().IsCancellationRequested());
    EXPECT_FALSE(source.Token().WaitUntil(std::chrono::steady_clock::now() + 60s))
        << "a cancelled token's wait answers at once";
}

TEST(WorkerTask, HowTheWorkEndsGivesTheStatus) {
    struct Case {
        const char* name;
        bool cancelFirst;
        std::function<void(const CancellationToken&)> work;
        WorkerTaskStatus status;
        bool faultKept;
    };
    const Case cases[] = {
        {"returns", false, [](const CancellationToken&) {}, WorkerTaskStatus::RanToCompletion, false},
        {"throws", false, [](const CancellationToken&) { throw std::runtime_error("broken"); },
         WorkerTaskStatus::Faulted, true},
        {"cancelled and says so", true, [](const CancellationToken& t) { t.ThrowIfCancellationRequested(); },
         WorkerTaskStatus::Canceled, false},
        {"not cancelled, checks", false, [](const CancellationToken& t) { t.ThrowIfCancellationRequested(); },
         WorkerTaskStatus::RanToCompletion, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CancellationTokenSource source;
        // Cancelling before Run keeps the outcome independent of timing: the token is already
        // cancelled whenever the work checks it.
        if (c.cancelFirst) source.Cancel();
        WorkerTask task = WorkerTask::Run(c.work, source.Token());
        ASSERT_TRUE(task.Wait(kBound));
        EXPECT_EQ(task.Status(), c.status);
        // Only the runtime_error row keeps an exception. The throw that answers a cancellation
        // shows up as the Canceled status alone.
        EXPECT_EQ(static_cast<bool>(task.Exception()), c.faultKept);
    }
    EXPECT_TRUE(WorkerTask::WaitAll(kBound));
    EXPECT_EQ(WorkerTask::RunningCount(), 0);
}

TEST(WorkerTask, AnEmptyTaskAndAnUncancellableTokenNeverBlockForever) {
    WorkerTask empty;
    EXPECT_FALSE(empty.IsValid());
    // With no work to wait for, even a zero timeout reports completion.
    EXPECT_TRUE(empty.Wait(0ms));
    CancellationToken none;
    EXPECT_FALSE(none.CanBeCanceled());
    EXPECT_TRUE(none.WaitFor(1ms)) << "a token without a source waits its time out";
    EXPECT_FALSE(none.IsCancellationRequested());
}

}  // namespace
