/*
 * Tracks live coroutine frames and wakes whatever waits on a finished task. Each registered frame
 * gets a serial, which Complete compares before resuming a waiter. Waits on engine time or
 * conditions go to the engine's taskWaits, and DestroySuspendedTasks frees the frames still
 * registered at shutdown.
 */
#include "platform/engine/Task.h"

#include <mutex>
#include <unordered_map>

#include "platform/engine/Debug.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/detail/EngineImpl.h"

namespace platform::detail {
namespace {

struct Registry {
    std::mutex mutex;
    std::unordered_map<void*, uint64_t> frames;  // live frame -> its serial
    // Starts at 1 because TaskFrameSerial returns 0 for a frame that is not live.
    uint64_t nextSerial = 1;
    bool shuttingDown = false;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

void TaskStateBase::Complete() {
    done = true;
    // Resumed code may reach this state again, so the lists are moved out first; with done already
    // set, a new await does not queue.
    auto waiting = std::move(continuations);
    continuations.clear();
    auto actions = std::move(callbacks);
    callbacks.clear();
    // Looked up just before each resume, since one waiter may end another. A frame stored with
    // serial 7 whose address now carries 9 is skipped.
    for (auto& c : waiting)
        if (c.serial != 0 && TaskFrameSerial(c.frame) == c.serial) c.frame.resume();
    for (auto& action : actions) {
        try {
            action();
        } catch (const std::exception& e) {
            Debug::LogException(e);
        }
    }
}

TaskStateBase::~TaskStateBase() {
    if (error && !observed && !TheRegistry().shuttingDown) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            Debug::LogError(std::string("Unobserved task exception: ") + e.what());
        } catch (...) {
            Debug::LogError("Unobserved task exception");
        }
    }
}

void RegisterTaskFrame(std::coroutine_handle<> frame) {
    auto& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    r.frames[frame.address()] = r.nextSerial++;
}

uint64_t TaskFrameSerial(std::coroutine_handle<> frame) {
    auto& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    auto it = r.frames.find(frame.address());
    return it == r.frames.end() ? 0 : it->second;
}

void UnregisterTaskFrame(std::coroutine_handle<> frame) {
    auto& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    r.frames.erase(frame.address());
}

void DestroySuspendedTasks() {
    auto& r = TheRegistry();
    r.shuttingDown = true;
    for (;;) {
        void* address = nullptr;
        {
            // The lock covers only the removal: destroying a frame runs destructors that may call
            // back into the registry, and this mutex is not recursive.
            std::lock_guard lock(r.mutex);
            if (r.frames.empty()) break;
            address = r.frames.begin()->first;
            r.frames.erase(r.frames.begin());
        }
        std::coroutine_handle<>::from_address(address).destroy();
    }
    r.shuttingDown = false;
}

bool RegisterTaskWait(WaitSpec condition, std::coroutine_handle<> frame) {
    auto* impl = CurrentImpl();
    if (!impl) {
        Debug::LogError("a task awaited a frame wait with no engine running; it goes on at once");
        return false;
    }
    using Kind = WaitSpec::Kind;
    // Returning false from here makes the awaiting coroutine carry on without suspending, so a
    // condition that already holds costs no frame.
    if ((condition.kind == Kind::Until || condition.kind == Kind::While) && condition.Satisfied())
        return false;
    impl->taskWaits.push_back({std::move(condition), frame});
    return true;
}

bool OnMainThread() {
    return MainThread::IsMainThread();
}
void PostToMainThread(std::function<void()> action) {
    MainThread::Post(std::move(action));
}

void LogTaskErrorImpl(std::exception_ptr error) {
    Debug::LogException(error);
}

}  // namespace platform::detail

namespace platform {

Task<> WhenAll(std::vector<Task<>> tasks) {
    std::exception_ptr first;
    // The tasks are already running, so awaiting them in turn takes about as long as the slowest.
    // Errors are held until all have finished; if the second and third fail, the second's is
    // rethrown, by list order rather than time.
    for (auto& task : tasks) {
        try {
            co_await task;
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
}

Task<> Delay(float seconds) {
    co_await WaitForSeconds{seconds};
}

}  // namespace platform
