#pragma once
// Work that runs on a worker thread and can be cancelled: a `CancellationTokenSource` hands out
// `CancellationToken`s; `WorkerTask::Run` runs a function with a token on a thread of its own.
// The function polls the token or waits on it (a wait ends early, answering false, as soon as
// cancellation is requested), so a cancelled worker ends within one wait's wake-up, not at the end
// of its sleep.
//
//   CancellationTokenSource source;
//   WorkerTask task = WorkerTask::Run([](const CancellationToken& token) {
//       if (!token.WaitFor(std::chrono::milliseconds(500))) return;  // cancelled meanwhile
//       ...
//   }, source.Token());
//   source.Cancel();
//   task.Wait(std::chrono::seconds(1));
//
// A worker touches no game state except through what is itself thread-safe (the vibrator, the
// log, MainThread::Post). Threads are joined, never detached: a finished one is joined by the
// next Run, and at exit every worker still running is asked to cancel and joined. All of it may be
// used from any thread.
#include <chrono>
#include <exception>
#include <functional>
#include <memory>

namespace platform {

namespace detail {
struct CancellationState;
struct WorkerTaskState;
}  // namespace detail

class CancellationToken {
  public:
    // A token no source can cancel (its waits run their full time).
    CancellationToken() = default;

    bool IsCancellationRequested() const;
    bool CanBeCanceled() const { return static_cast<bool>(state_); }
    // Blocks until the deadline or until cancellation is requested, whichever comes first;
    // answers true when the deadline was reached uncancelled. A past deadline answers at once.
    bool WaitUntil(std::chrono::steady_clock::time_point deadline) const;
    bool WaitFor(std::chrono::milliseconds duration) const;
    // Throws OperationCanceledException ("The operation was canceled.") once cancelled.
    void ThrowIfCancellationRequested() const;

  private:
    friend class CancellationTokenSource;
    friend class WorkerTask;
    explicit CancellationToken(std::shared_ptr<detail::CancellationState> state) : state_(std::move(state)) {}
    std::shared_ptr<detail::CancellationState> state_;
};

class CancellationTokenSource {
  public:
    CancellationTokenSource();
    CancellationToken Token() const;
    // Requests cancellation: every token of this source reads cancelled and every wait on one ends.
    // Repeating it does nothing.
    void Cancel();
    bool IsCancellationRequested() const;

  private:
    std::shared_ptr<detail::CancellationState> state_;
};

enum class WorkerTaskStatus { Running, RanToCompletion, Canceled, Faulted };

class WorkerTask {
  public:
    // An empty task: not valid, never running.
    WorkerTask() = default;

    // Starts work(token) on a new worker thread. The task ends Canceled when the work leaves with
    // an OperationCanceledException, Faulted with any other exception (kept in Exception()),
    // RanToCompletion otherwise. A token that cannot be cancelled is given a source of the
    // task's own, so the exit can still stop the worker.
    static WorkerTask Run(std::function<void(const CancellationToken&)> work, CancellationToken token = {});

    bool IsValid() const { return static_cast<bool>(state_); }
    bool IsCompleted() const;
    WorkerTaskStatus Status() const;
    std::exception_ptr Exception() const;
    // Blocks at most `timeout` for the work to end; answers whether it has. An empty task has.
    bool Wait(std::chrono::milliseconds timeout) const;

    // The same work (copies of one task compare equal).
    friend bool operator==(const WorkerTask&, const WorkerTask&) = default;

    // Workers whose work has not ended yet, over the whole process.
    static int RunningCount();
    // Blocks at most `timeout` until no worker runs; answers whether none does.
    static bool WaitAll(std::chrono::milliseconds timeout);

  private:
    explicit WorkerTask(std::shared_ptr<detail::WorkerTaskState> state) : state_(std::move(state)) {}
    std::shared_ptr<detail::WorkerTaskState> state_;
};

}  // namespace platform
