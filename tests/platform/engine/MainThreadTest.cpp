#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/engine/MainThread.h"

using namespace platform;
using namespace std::chrono_literals;

namespace {

struct QueueCleared {
    ~QueueCleared() { MainThread::Clear(); }
};

}  // namespace

TEST(MainThread, WaitForPostWakesForAPostAndTimesOutWithout) {
    QueueCleared cleared;
    MainThread::Clear();
    EXPECT_FALSE(MainThread::WaitForPost(1ms));

    // Already queued: answers at once.
    int ran = 0;
    MainThread::Post([&ran] { ++ran; });
    EXPECT_TRUE(MainThread::WaitForPost(0ns));
    EXPECT_EQ(MainThread::Drain(), 1);

    // Posted by a worker while the main thread waits: the wait ends with the action queued.
    std::atomic<bool> waiting{false};
    std::thread worker([&] {
        while (!waiting) std::this_thread::yield();
        std::this_thread::sleep_for(5ms);
        MainThread::Post([&ran] { ++ran; });
    });
    waiting = true;
    const auto start = std::chrono::steady_clock::now();
    const bool woke = MainThread::WaitForPost(120s);
    const auto waited = std::chrono::steady_clock::now() - start;
    worker.join();
    EXPECT_TRUE(woke);
    // A wait that missed the post would only end at its timeout (a liveness bound, not a speed).
    EXPECT_LT(waited, 60s);
    EXPECT_EQ(MainThread::Drain(), 1);
    EXPECT_EQ(ran, 2);
}
