#pragma once
// Asynchronous operations: C++20 coroutine tasks that start at once, run on the
// main thread, and resume their awaiters when they finish.
//
//   Task<int> LoadCount() { co_await WaitForSeconds{1}; co_return 3; }
//   Task<> Boot() { int n = co_await LoadCount(); ... }
//
// A task may await another task, a TaskCompletionSource's task, the routine waits
// (seconds, real seconds, next frame, end of frame, a condition) and
// Task<>::Yield() (once around the main-thread queue). Exceptions reach the
// awaiter; a faulted task nobody observed is logged when it is dropped, and
// Forget() logs the error of a fire-and-forget task as soon as it happens.
// Work finishing on another thread completes through the main-thread queue.
#include <atomic>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/Exceptions.h"
#include "platform/engine/Routine.h"

namespace platform {

namespace detail {

// A suspended task frame that waits for another task, with the number the frame
// registry gave it: a frame destroyed at engine shutdown is never resumed, even
// when its address is reused.
struct Continuation {
    std::coroutine_handle<> frame;
    uint64_t serial = 0;
};

struct TaskStateBase {
    bool done = false;
    bool observed = false;
    std::exception_ptr error;
    std::vector<Continuation> continuations;
    std::vector<std::function<void()>> callbacks;

    void Complete();
    void Rethrow() {
        observed = true;
        if (error) std::rethrow_exception(error);
    }
    virtual ~TaskStateBase();
};

template <class T>
struct TaskState : TaskStateBase {
    std::optional<T> value;
};
template <>
struct TaskState<void> : TaskStateBase {};

void RegisterTaskFrame(std::coroutine_handle<> frame);
void UnregisterTaskFrame(std::coroutine_handle<> frame);
// The registry's number for a live task frame; 0 when the frame is not (or no longer) live.
uint64_t TaskFrameSerial(std::coroutine_handle<> frame);
// Engine shutdown: destroys the frames of every task still suspended.
void DestroySuspendedTasks();
bool RegisterTaskWait(WaitSpec condition, std::coroutine_handle<> frame);
bool OnMainThread();
void PostToMainThread(std::function<void()> action);

template <class T>
struct PromiseResult {
    std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();
    void return_value(T value) { state->value = std::move(value); }
};
template <>
struct PromiseResult<void> {
    std::shared_ptr<TaskState<void>> state = std::make_shared<TaskState<void>>();
    void return_void() {}
};

// co_await of a routine wait inside a task.
struct EngineWaitAwaiter {
    WaitSpec condition;
    bool await_ready() const { return false; }
    bool await_suspend(std::coroutine_handle<> frame) {
        return RegisterTaskWait(std::move(condition), frame);
    }
    void await_resume() const {}
};

}  // namespace detail

inline detail::EngineWaitAwaiter operator co_await(WaitForNextFrame w) {
    return {detail::WaitSpec::From(w)};
}
inline detail::EngineWaitAwaiter operator co_await(WaitForSeconds w) {
    return {detail::WaitSpec::From(w)};
}
inline detail::EngineWaitAwaiter operator co_await(WaitForSecondsRealtime w) {
    return {detail::WaitSpec::From(w)};
}
inline detail::EngineWaitAwaiter operator co_await(WaitForEndOfFrame w) {
    return {detail::WaitSpec::From(w)};
}
inline detail::EngineWaitAwaiter operator co_await(WaitUntil w) {
    return {detail::WaitSpec::From(std::move(w))};
}

template <class T = void>
class Task {
  public:
    using State = detail::TaskState<T>;

    struct promise_type : detail::PromiseResult<T> {
        Task get_return_object() {
            detail::RegisterTaskFrame(std::coroutine_handle<promise_type>::from_promise(*this));
            return Task(this->state);
        }
        std::suspend_never initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            void await_suspend(std::coroutine_handle<promise_type> frame) noexcept {
                auto state = frame.promise().state;
                detail::UnregisterTaskFrame(frame);
                frame.destroy();
                state->Complete();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void unhandled_exception() { this->state->error = std::current_exception(); }
    };

    Task() = default;
    explicit Task(std::shared_ptr<State> state) : state_(std::move(state)) {}

    bool IsValid() const { return static_cast<bool>(state_); }
    bool IsCompleted() const { return state_ && state_->done; }
    bool IsFaulted() const { return state_ && state_->done && state_->error; }
    bool IsCompletedSuccessfully() const { return state_ && state_->done && !state_->error; }
    std::exception_ptr Exception() const {
        if (!state_) return nullptr;
        state_->observed = true;
        return state_->error;
    }

    // The result of a finished task; rethrows its error.
    decltype(auto) Result() const {
        if (!IsCompleted()) throw InvalidOperationException("the task has not completed");
        state_->Rethrow();
        if constexpr (!std::is_void_v<T>) return static_cast<const T&>(*state_->value);
    }

    // Runs the action (on the main thread) once the task has finished; at once when it has.
    void ContinueWith(std::function<void()> action) const {
        if (!state_ || !action) return;
        if (state_->done) {
            action();
        } else {
            state_->callbacks.push_back(std::move(action));
        }
    }

    // Fire and forget: the task runs on; its error, if any, is logged when it happens.
    void Forget() const {
        // Weak: a task that never finishes must not keep itself alive through its own callback.
        std::weak_ptr<State> weak = state_;
        ContinueWith([weak] {
            auto state = weak.lock();
            if (state && state->error) {
                state->observed = true;
                LogTaskError(state->error);
            }
        });
    }

    struct Awaiter {
        std::shared_ptr<State> state;
        bool await_ready() const { return !state || state->done; }
        void await_suspend(std::coroutine_handle<> frame) {
            state->continuations.push_back({frame, detail::TaskFrameSerial(frame)});
        }
        decltype(auto) await_resume() const {
            if (!state) throw InvalidOperationException("awaited an empty task");
            state->Rethrow();
            if constexpr (!std::is_void_v<T>) return T(*state->value);
        }
    };
    Awaiter operator co_await() const { return Awaiter{state_}; }

    static Task FromException(std::exception_ptr error) {
        auto state = std::make_shared<State>();
        state->error = error;
        state->done = true;
        return Task(state);
    }
    template <class U = T>
    requires(!std::is_void_v<U>) static Task FromResult(U value) {
        auto state = std::make_shared<State>();
        state->value = std::move(value);
        state->done = true;
        return Task(state);
    }
    static Task CompletedTask() requires std::is_void_v<T> {
        auto state = std::make_shared<State>();
        state->done = true;
        return Task(state);
    }

    // Resumes the awaiter once around the main-thread queue (at the next frame's start).
    struct YieldAwaiter {
        bool await_ready() const { return false; }
        void await_suspend(std::coroutine_handle<> frame) {
            detail::PostToMainThread([frame] { frame.resume(); });
        }
        void await_resume() const {}
    };
    static YieldAwaiter Yield() { return {}; }

  private:
    static void LogTaskError(std::exception_ptr error);
    std::shared_ptr<State> state_;
};

namespace detail {
void LogTaskErrorImpl(std::exception_ptr error);
}
template <class T>
void Task<T>::LogTaskError(std::exception_ptr error) {
    detail::LogTaskErrorImpl(error);
}

// A task completed by hand; SetResult and friends may be called from any thread
// (the completion then happens on the main thread).
template <class T = void>
class TaskCompletionSource {
  public:
    TaskCompletionSource() : state_(std::make_shared<detail::TaskState<T>>()) {}
    Task<T> GetTask() const { return Task<T>(state_); }

    template <class U = T>
    requires(!std::is_void_v<U>) bool TrySetResult(U value) {
        return Finish(
            [value = std::move(value)](detail::TaskState<T>& s) mutable { s.value = std::move(value); });
    }
    bool TrySetResult() requires std::is_void_v<T> {
        return Finish([](detail::TaskState<T>&) {});
    }
    bool TrySetException(std::exception_ptr error) {
        return Finish([error](detail::TaskState<T>& s) { s.error = error; });
    }
    bool TrySetCanceled() {
        return TrySetException(std::make_exception_ptr(TaskCanceledException("A task was canceled.")));
    }
    template <class U = T>
    requires(!std::is_void_v<U>) void SetResult(U value) {
        if (!TrySetResult(std::move(value)))
            throw InvalidOperationException(
                "An attempt was made to transition a task to a final state when it had already completed.");
    }
    void SetResult() requires std::is_void_v<T> {
        if (!TrySetResult())
            throw InvalidOperationException(
                "An attempt was made to transition a task to a final state when it had already completed.");
    }
    void SetException(std::exception_ptr error) {
        if (!TrySetException(error))
            throw InvalidOperationException(
                "An attempt was made to transition a task to a final state when it had already completed.");
    }

  private:
    template <class F>
    bool Finish(F&& fill) {
        if (claimed_->exchange(true)) return false;
        if (detail::OnMainThread()) {
            fill(*state_);
            state_->Complete();
        } else {
            auto state = state_;
            detail::PostToMainThread([state, fill = std::forward<F>(fill)]() mutable {
                fill(*state);
                state->Complete();
            });
        }
        return true;
    }
    std::shared_ptr<detail::TaskState<T>> state_;
    std::shared_ptr<std::atomic<bool>> claimed_ = std::make_shared<std::atomic<bool>>(false);
};

// Waits for every task; an error of any of them reaches the awaiter.
Task<> WhenAll(std::vector<Task<>> tasks);
// Seconds of game time as a task.
Task<> Delay(float seconds);

}  // namespace platform
