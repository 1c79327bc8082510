#include "platform/engine/MainThread.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/engine/Debug.h"

namespace platform {
namespace {

struct Queue {
    std::mutex mutex;
    std::condition_variable posted;
    std::deque<std::function<void()>> actions;
    // Whether the queue may hold an action: set with each post, cleared when the queue is
    // emptied, both under the lock. A post racing with the check is run by the next drain, as
    // one landing just after the queue was taken is.
    std::atomic<bool> any{false};
    std::thread::id mainThread = std::this_thread::get_id();
};

Queue& TheQueue() {
    static Queue queue;
    return queue;
}

}  // namespace

void MainThread::Post(std::function<void()> action) {
    if (!action) return;
    auto& q = TheQueue();
    {
        std::lock_guard lock(q.mutex);
        q.actions.push_back(std::move(action));
        q.any.store(true, std::memory_order_release);
    }
    q.posted.notify_all();
}

bool MainThread::WaitForPost(std::chrono::nanoseconds timeout) {
    auto& q = TheQueue();
    std::unique_lock lock(q.mutex);
    return q.posted.wait_for(lock, timeout, [&q] { return !q.actions.empty(); });
}

int MainThread::Drain() {
    auto& q = TheQueue();
    // Most frames post nothing: return before taking the lock or making the batch (a deque
    // allocates even when empty), since this runs every frame.
    if (!q.any.load(std::memory_order_acquire)) return 0;
    std::unique_lock lock(q.mutex);
    q.any.store(false, std::memory_order_relaxed);
    if (q.actions.empty()) return 0;
    std::deque<std::function<void()>> batch;
    batch.swap(q.actions);
    lock.unlock();
    int ran = 0;
    for (auto& action : batch) {
        try {
            action();
        } catch (const std::exception& e) {
            Debug::LogException(e);
        } catch (...) {
            Debug::LogError("main-thread action threw an unknown exception");
        }
        ++ran;
    }
    return ran;
}

void MainThread::Clear() {
    auto& q = TheQueue();
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard lock(q.mutex);
        dropped.swap(q.actions);
        q.any.store(false, std::memory_order_relaxed);
    }
    // Destroyed outside the lock: a captured object's destructor may post.
}

int MainThread::Pending() {
    auto& q = TheQueue();
    std::lock_guard lock(q.mutex);
    return static_cast<int>(q.actions.size());
}

void MainThread::MarkMainThread() {
    auto& q = TheQueue();
    std::lock_guard lock(q.mutex);
    q.mainThread = std::this_thread::get_id();
}

bool MainThread::IsMainThread() {
    auto& q = TheQueue();
    std::lock_guard lock(q.mutex);
    return q.mainThread == std::this_thread::get_id();
}

}  // namespace platform
