#pragma once
// The multicast event the game calls an event or a callback list.
//   - Add appends (duplicates allowed); the caller keeps nothing.
//   - Remove takes out the last entry equal to the given callback; nothing when
//     there is none. Callbacks carry an identity: a bound member (object + member
//     function), a free function, or a Delegate made once from a lambda and kept
//     as a named handle (two lambdas with the same body are different callbacks).
//   - Invoke walks a snapshot, so changes during a raise take effect next raise.
//   - No guard: an exception thrown by a callback stops the raise and propagates.
//
// Event<Args...> is for lists changed on one thread (the main thread). Lists that
// any thread may change (add/remove racing with each other and with a raise) use
// AtomicEvent<Args...>, same interface: every change swaps in a new list by
// compare-and-swap and retries, so no registration is ever lost.
//
// A bound member holds a plain pointer: remove it before its object dies.
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform {

namespace detail {
inline uint64_t NextDelegateId() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace detail

template <class... Args>
class Delegate {
  public:
    Delegate() = default;

    // A lambda or function object: a new identity, shared by copies of this handle.
    template <class F>
    requires std::is_invocable_v<F&, Args...> &&
        (!std::is_same_v<std::decay_t<F>, Delegate>)&&(!std::is_pointer_v<std::decay_t<F>>)Delegate(F&& f)
        : fn_(std::forward<F>(f)), id_(detail::NextDelegateId()) {}

    // A free function: its address is its identity. A null pointer gives an empty delegate.
    template <class R, class... Params>
    requires std::is_invocable_v<R (*)(Params...), Args...> Delegate(R (*f)(Params...))
        : target_(reinterpret_cast<const void*>(f)) {
        if (f) fn_ = f;
    }

    // A bound member: the object and the member function are the identity. The
    // object is taken at its most-derived address, so the same object reached
    // through different bases is the same target. A null object or member gives
    // an empty delegate.
    template <class C, class M>
    requires std::is_member_function_pointer_v<M> && std::is_invocable_v<M, C*, Args...> Delegate(C* object,
                                                                                                  M method) {
        static_assert(sizeof(M) <= sizeof(method_), "member function pointer too large");
        if (!object || !method) return;
        if constexpr (std::is_polymorphic_v<C>) {
            target_ = dynamic_cast<const void*>(object);
        } else {
            target_ = object;
        }
        std::memcpy(method_, &method, sizeof(M));
        fn_ = [object, method](Args... args) { std::invoke(method, object, std::forward<Args>(args)...); };
    }

    void operator()(Args... args) const { fn_(std::forward<Args>(args)...); }
    explicit operator bool() const { return static_cast<bool>(fn_); }
    const void* Target() const { return target_; }

    friend bool operator==(const Delegate& a, const Delegate& b) {
        if (a.id_ != 0 || b.id_ != 0) return a.id_ == b.id_;
        return a.target_ == b.target_ && std::memcmp(a.method_, b.method_, sizeof(a.method_)) == 0;
    }

  private:
    std::function<void(Args...)> fn_;
    uint64_t id_ = 0;
    const void* target_ = nullptr;
    alignas(void*) unsigned char method_[2 * sizeof(void*)] = {};
};

namespace detail {

// An event's list, copy-on-write: a raise holds the list it started with, and a
// change made meanwhile builds a new one. When nothing else holds the list (no
// raise running, no copy of the event) it is edited in place.
template <class List>
class PlainEventSlot {
  public:
    std::shared_ptr<const List> Load() const { return list_; }

    template <class F>
    void Update(F&& change) {
        if (!list_) {
            list_ = std::make_shared<List>();
        } else if (list_.use_count() > 1) {
            list_ = std::make_shared<List>(*list_);
        }
        change(*list_);
    }

  private:
    std::shared_ptr<List> list_;
};

// The same list behind an atomic pointer: each change copies the current list,
// edits the copy and publishes it by compare-and-swap, retrying (and so running
// the change again on a fresh copy) when another thread changed the list in between.
template <class List>
class AtomicEventSlot {
  public:
    AtomicEventSlot() = default;
    AtomicEventSlot(const AtomicEventSlot& other) : list_(other.list_.load()) {}
    AtomicEventSlot& operator=(const AtomicEventSlot& other) {
        list_.store(other.list_.load());
        return *this;
    }

    std::shared_ptr<const List> Load() const { return list_.load(std::memory_order_acquire); }

    template <class F>
    void Update(F&& change) {
        auto current = list_.load(std::memory_order_acquire);
        for (;;) {
            auto next = current ? std::make_shared<List>(*current) : std::make_shared<List>();
            change(*next);
            std::shared_ptr<const List> desired = std::move(next);
            if (list_.compare_exchange_weak(current, std::move(desired), std::memory_order_acq_rel,
                                            std::memory_order_acquire)) {
                return;
            }
        }
    }

  private:
    std::atomic<std::shared_ptr<const List>> list_;
};

template <template <class> class Slot, class... Args>
class BasicEvent {
  public:
    using Callback = Delegate<Args...>;

    // An empty callback is ignored.
    void Add(Callback callback) {
        if (!callback) return;
        // Copied, not moved: an atomic update runs the change again when it loses a race.
        slot_.Update([&](List& list) { list.push_back(callback); });
    }
    template <class C, class M>
    void Add(C* object, M method) {
        Add(Callback(object, method));
    }

    // Removes the last entry equal to the callback; nothing when there is none.
    void Remove(const Callback& callback) {
        if (!callback || !Contains(callback)) return;
        slot_.Update([&](List& list) {
            for (auto it = list.rbegin(); it != list.rend(); ++it) {
                if (*it == callback) {
                    list.erase(std::next(it).base());
                    return;
                }
            }
        });
    }
    template <class C, class M>
    void Remove(C* object, M method) {
        Remove(Callback(object, method));
    }

    void Clear() {
        slot_.Update([](List& list) { list.clear(); });
    }

    BasicEvent& operator+=(Callback callback) {
        Add(std::move(callback));
        return *this;
    }
    BasicEvent& operator-=(const Callback& callback) {
        Remove(callback);
        return *this;
    }

    // Calls every callback in the order they were added, each with the same values.
    void Invoke(Args... args) const {
        auto snapshot = slot_.Load();
        if (!snapshot) return;
        for (const auto& callback : *snapshot) callback(args...);
    }
    void operator()(Args... args) const { Invoke(std::forward<Args>(args)...); }

    bool Contains(const Callback& callback) const {
        auto snapshot = slot_.Load();
        if (!snapshot) return false;
        for (const auto& entry : *snapshot) {
            if (entry == callback) return true;
        }
        return false;
    }
    size_t Count() const {
        auto snapshot = slot_.Load();
        return snapshot ? snapshot->size() : 0;
    }
    bool Empty() const { return Count() == 0; }

  private:
    using List = std::vector<Callback>;
    Slot<List> slot_;
};

}  // namespace detail

template <class... Args>
class Event : public detail::BasicEvent<detail::PlainEventSlot, Args...> {};

template <class... Args>
class AtomicEvent : public detail::BasicEvent<detail::AtomicEventSlot, Args...> {};

}  // namespace platform
