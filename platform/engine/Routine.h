#pragma once
// Routines: C++20 coroutines owned by a host Behaviour and stepped once per frame.
//
//   Routine Blink(Image* image) {
//       for (;;) { image->SetAlpha(0); co_await WaitForSeconds{0.5f}; ... }
//   }
//   host->StartCoroutine(Blink(image));
//
// The first step runs inside StartCoroutine. A routine stops when its host is
// destroyed or deactivated, or when stopped by its handle; stopping destroys the
// coroutine frame, so RAII guards inside it always run. `co_await OtherRoutine()`
// runs a nested routine to its end; `co_await handle` waits for a routine
// started elsewhere.
//
// Compiler note (GCC 12): a lambda with value captures written inside the co_await
// expression itself, `co_await WaitUntil{[p] { ... }}`, has its closure destroyed
// twice. Name the wait first: `WaitUntil done{[p] { ... }}; co_await done;`.
// Reference captures ([&]) are harmless.
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>

namespace platform {

class Behaviour;
template <class T>
class Task;

// The waits a routine (or a task) can co_await.
struct WaitForNextFrame {};
struct WaitForSeconds {
    float seconds = 0;
};
struct WaitForSecondsRealtime {
    float seconds = 0;
};
struct WaitForEndOfFrame {};
struct WaitUntil {
    std::function<bool()> predicate;
};
struct WaitWhile {
    std::function<bool()> predicate;
};

namespace detail {

struct RoutineRecord;

// What a suspended coroutine waits for. Every wait but the end of the frame is
// first checked in a later frame than the one it was issued in.
struct WaitSpec {
    enum class Kind { None, NextFrame, Seconds, RealSeconds, EndOfFrame, Until, While, Routine };
    Kind kind = Kind::None;
    int frame = 0;
    double target = 0;
    std::function<bool()> predicate;
    std::shared_ptr<RoutineRecord> other;

    static WaitSpec From(const WaitForNextFrame&);
    static WaitSpec From(const WaitForSeconds&);
    static WaitSpec From(const WaitForSecondsRealtime&);
    static WaitSpec From(const WaitForEndOfFrame&);
    static WaitSpec From(WaitUntil);
    static WaitSpec From(WaitWhile);
    bool EndOfFrame() const { return kind == Kind::EndOfFrame; }
    // Whether the wait is over now (in the routine phase of the current frame).
    bool Satisfied() const;
};

}  // namespace detail

class RoutineHandle;

class Routine {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        detail::RoutineRecord* record = nullptr;
        Handle parent;
        detail::WaitSpec wait;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(Handle self) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        struct WaitAwaiter {
            promise_type* promise;
            detail::WaitSpec condition;
            // Conditions already met go on at once, without waiting a frame.
            bool await_ready() const;
            void await_suspend(Handle self);
            void await_resume() const {}
        };
        WaitAwaiter await_transform(const WaitForNextFrame& w) { return {this, detail::WaitSpec::From(w)}; }
        WaitAwaiter await_transform(const WaitForSeconds& w) { return {this, detail::WaitSpec::From(w)}; }
        WaitAwaiter await_transform(const WaitForSecondsRealtime& w) {
            return {this, detail::WaitSpec::From(w)};
        }
        WaitAwaiter await_transform(const WaitForEndOfFrame& w) { return {this, detail::WaitSpec::From(w)}; }
        WaitAwaiter await_transform(WaitUntil w) { return {this, detail::WaitSpec::From(std::move(w))}; }
        WaitAwaiter await_transform(WaitWhile w) { return {this, detail::WaitSpec::From(std::move(w))}; }
        WaitAwaiter await_transform(const RoutineHandle& other);
        template <class T>
        WaitAwaiter await_transform(const Task<T>& task) {
            auto done = [task] { return task.IsCompleted(); };
            return {this, detail::WaitSpec::From(WaitUntil{done})};
        }

        // A nested routine runs inside this one, its first step at once.
        // Owns the nested frame: it goes when the outer routine moves on or is destroyed.
        struct NestedAwaiter {
            Handle child;
            explicit NestedAwaiter(Handle h) : child(h) {}
            NestedAwaiter(NestedAwaiter&& other) noexcept : child(other.child) { other.child = {}; }
            NestedAwaiter& operator=(NestedAwaiter&&) = delete;
            ~NestedAwaiter() {
                if (child) child.destroy();
            }
            bool await_ready() const { return !child; }
            std::coroutine_handle<> await_suspend(Handle self);
            void await_resume();
        };
        NestedAwaiter await_transform(Routine&& child) { return NestedAwaiter(child.Release()); }
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Routine& operator=(Routine&& other) noexcept;
    ~Routine();
    explicit operator bool() const { return static_cast<bool>(handle_); }

  private:
    friend class Engine;
    friend struct promise_type;
    explicit Routine(Handle handle) : handle_(handle) {}
    Handle Release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }
    Handle handle_;
};

// Names a started routine; empty when none started. Copies name the same routine.
class RoutineHandle {
  public:
    RoutineHandle() = default;
    bool IsRunning() const;
    explicit operator bool() const { return !record_.expired(); }
    friend bool operator==(const RoutineHandle& a, const RoutineHandle& b) {
        return a.record_.lock() == b.record_.lock();
    }

  private:
    friend class Engine;
    friend class Behaviour;
    friend struct Routine::promise_type;
    explicit RoutineHandle(std::weak_ptr<detail::RoutineRecord> record) : record_(std::move(record)) {}
    std::weak_ptr<detail::RoutineRecord> record_;
};

}  // namespace platform
