/*
 * Runs functions on threads of their own, with cooperative cancellation and a status that other
 * threads can read or wait for. WorkerTask::Run hands the work to one process-wide list, which
 * starts the thread, records how the work ended and joins it later. Tokens and tasks are handles
 * to shared states, each with its own mutex and condition variable, so they stay usable after the
 * thread is gone.
 */
#include "platform/engine/WorkerTask.h"

#include <condition_variable>
#include <list>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/engine/Exceptions.h"

namespace platform {
namespace detail {

struct CancellationState {
    std::mutex mutex;
    std::condition_variable changed;
    bool cancelled = false;

    void Cancel() {
        {
            std::lock_guard lock(mutex);
            if (cancelled) return;
            // Set under the lock so that a waiter between its check and its sleep cannot miss the
            // notification.
            cancelled = true;
        }
        changed.notify_all();
    }
};

struct WorkerTaskState {
    std::mutex mutex;
    std::condition_variable ended;
    WorkerTaskStatus status = WorkerTaskStatus::Running;
    std::exception_ptr error;

    // Sets outcome and error under one lock, so whoever sees the task ended also finds its error.
    void Finish(WorkerTaskStatus result, std::exception_ptr failure) {
        {
            std::lock_guard lock(mutex);
            status = result;
            error = std::move(failure);
        }
        ended.notify_all();
    }
};

}  // namespace detail

namespace {

// Every worker thread of the process, so none is detached and none outlives the process's exit.
class Workers {
  public:
    static Workers& Get() {
        static Workers workers;
        return workers;
    }

    ~Workers() {
        std::list<Entry> all;
        {
            std::lock_guard lock(mutex_);
            // Moved out so the joins run without mutex_: a worker needs it to lower running_
            // before it returns, and joining with it held would deadlock.
            all = std::move(entries_);
        }
        // Ask each still-running worker to stop its wait, then wait for it: joining first would let
        // a long pulse list hold the exit up.
        for (auto& e : all) e.cancellation->Cancel();
        for (auto& e : all)
            if (e.thread.joinable()) e.thread.join();
    }

    void Start(std::function<void(const CancellationToken&)> work, CancellationToken token,
               std::shared_ptr<detail::CancellationState> cancellation,
               std::shared_ptr<detail::WorkerTaskState> task) {
        // Comes before the lock because it takes the same non-recursive mutex. Joining here keeps
        // ended threads from piling up in the list.
        JoinFinished();
        // Held until the thread is stored in its entry, so JoinFinished cannot meet an ended task
        // whose thread is not there yet.
        std::lock_guard lock(mutex_);
        entries_.push_back(Entry{{}, cancellation, task});
        Entry& entry = entries_.back();
        ++running_;
        try {
            entry.thread = std::thread([this, work = std::move(work), token, task] {
                WorkerTaskStatus status = WorkerTaskStatus::RanToCompletion;
                std::exception_ptr error;
                try {
                    work(token);
                } catch (const OperationCanceledException&) {
                    // The exception alone decides: work that notices the request and simply
                    // returns counts as RanToCompletion.
                    status = WorkerTaskStatus::Canceled;
                } catch (...) {
                    status = WorkerTaskStatus::Faulted;
                    error = std::current_exception();
                }
                // Before running_ is lowered, so that when WaitAll sees 0, every task has its
                // final status and JoinFinished collects its thread.
                task->Finish(status, error);
                {
                    std::lock_guard lock(mutex_);
                    --running_;
                }
                allEnded_.notify_all();
            });
        } catch (...) {
            // No thread could be made: the task ends at once with that failure.
            entries_.pop_back();
            --running_;
            // Takes the task's mutex while mutex_ is held, the same order as in JoinFinished; the
            // reverse order elsewhere could deadlock.
            task->Finish(WorkerTaskStatus::Faulted, std::current_exception());
        }
    }

    int Running() {
        std::lock_guard lock(mutex_);
        return running_;
    }

    bool WaitAll(std::chrono::milliseconds timeout) {
        bool none;
        {
            std::unique_lock lock(mutex_);
            none = allEnded_.wait_for(lock, timeout, [this] { return running_ == 0; });
        }
        // Called after the lock above is released, since it locks mutex_ itself. On a timeout the
        // workers simply run on.
        if (none) JoinFinished();
        return none;
    }

  private:
    struct Entry {
        std::thread thread;
        std::shared_ptr<detail::CancellationState> cancellation;
        std::shared_ptr<detail::WorkerTaskState> task;
    };

    // Threads whose work has ended are about to return: joining them is quick.
    void JoinFinished() {
        // Threads are gathered under the lock and joined after it, so other callers are not held
        // up meanwhile.
        std::vector<std::thread> finished;
        {
            std::lock_guard lock(mutex_);
            for (auto it = entries_.begin(); it != entries_.end();) {
                bool ended;
                {
                    std::lock_guard taskLock(it->task->mutex);
                    ended = it->task->status != WorkerTaskStatus::Running;
                }
                if (ended) {
                    finished.push_back(std::move(it->thread));
                    it = entries_.erase(it);
                } else {
                    ++it;
                }
            }
        }
        for (auto& t : finished)
            if (t.joinable()) t.join();
    }

    std::mutex mutex_;
    std::condition_variable allEnded_;
    std::list<Entry> entries_;
    int running_ = 0;
};

}  // namespace

bool CancellationToken::IsCancellationRequested() const {
    // A token without a state belongs to no source and can never be cancelled.
    if (!state_) return false;
    std::lock_guard lock(state_->mutex);
    return state_->cancelled;
}

// Answers true when the full time passed and false when cancellation cut it short: a 500 ms wait
// cancelled after 200 ms gives false at about 200 ms. A token already cancelled gives false at
// once.
bool CancellationToken::WaitUntil(std::chrono::steady_clock::time_point deadline) const {
    if (!state_) {
        std::this_thread::sleep_until(deadline);
        return true;
    }
    std::unique_lock lock(state_->mutex);
    return !state_->changed.wait_until(lock, deadline, [this] { return state_->cancelled; });
}

bool CancellationToken::WaitFor(std::chrono::milliseconds duration) const {
    return WaitUntil(std::chrono::steady_clock::now() + duration);
}

void CancellationToken::ThrowIfCancellationRequested() const {
    if (IsCancellationRequested()) throw OperationCanceledException("The operation was canceled.");
}

CancellationTokenSource::CancellationTokenSource() : state_(std::make_shared<detail::CancellationState>()) {}

CancellationToken CancellationTokenSource::Token() const {
    return CancellationToken(state_);
}

void CancellationTokenSource::Cancel() {
    state_->Cancel();
}

bool CancellationTokenSource::IsCancellationRequested() const {
    std::lock_guard lock(state_->mutex);
    return state_->cancelled;
}

WorkerTask WorkerTask::Run(std::function<void(const CancellationToken&)> work, CancellationToken token) {
    auto task = std::make_shared<detail::WorkerTaskState>();
    // An empty function would throw when called; here it gives a task that has already completed,
    // without a thread.
    if (!work) {
        task->Finish(WorkerTaskStatus::RanToCompletion, nullptr);
        return WorkerTask(task);
    }
    // Work started without a cancellable token gets a state of its own, so the list can still ask
    // it to stop at exit.
    if (!token.state_) token = CancellationToken(std::make_shared<detail::CancellationState>());
    // Copied out first: token is moved in the call below, and the order in which arguments are
    // evaluated is not fixed.
    auto cancellation = token.state_;
    // The worker list is made at the first Run and joins its workers when it is destroyed at exit,
    // before the statics made earlier: a caller whose work reaches a static makes it first.
    Workers::Get().Start(std::move(work), std::move(token), std::move(cancellation), task);
    return WorkerTask(task);
}

bool WorkerTask::IsCompleted() const {
    return Status() != WorkerTaskStatus::Running;
}

WorkerTaskStatus WorkerTask::Status() const {
    // A task without a state counts as completed, in line with Wait() and Exception().
    if (!state_) return WorkerTaskStatus::RanToCompletion;
    std::lock_guard lock(state_->mutex);
    return state_->status;
}

std::exception_ptr WorkerTask::Exception() const {
    if (!state_) return nullptr;
    std::lock_guard lock(state_->mutex);
    return state_->error;
}

// True means the work has ended in whatever way, false that the timeout passed first. A failure is
// not rethrown here; Status() and Exception() tell of it.
bool WorkerTask::Wait(std::chrono::milliseconds timeout) const {
    if (!state_) return true;
    std::unique_lock lock(state_->mutex);
    return state_->ended.wait_for(lock, timeout,
                                  [this] { return state_->status != WorkerTaskStatus::Running; });
}

int WorkerTask::RunningCount() {
    return Workers::Get().Running();
}

bool WorkerTask::WaitAll(std::chrono::milliseconds timeout) {
    return Workers::Get().WaitAll(timeout);
}

}  // namespace platform
