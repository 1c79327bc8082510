#pragma once
// The multicast event the game calls an event or a callback list.
//   - Add appends (duplicates allowed); the caller keeps nothing.
//   - Remove takes out the last entry equal to the given callback. Callbacks carry
//     an identity: a bound member (object + member function), a free function, or
//     a Delegate made once from a lambda and kept as a named handle.
//   - Invoke walks a snapshot, so changes during a raise take effect next raise.
//   - An exception thrown by a callback stops the raise and propagates.
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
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
        requires std::is_invocable_v<F&, Args...> && (!std::is_same_v<std::decay_t<F>, Delegate>) &&
                 (!std::is_pointer_v<std::decay_t<F>>)
    Delegate(F&& f) : fn_(std::forward<F>(f)), id_(detail::NextDelegateId()) {}

    // A free function: its address is its identity.
    Delegate(void (*f)(Args...)) : fn_(f), target_(reinterpret_cast<const void*>(f)) {}

    // A bound member: the object and the member function are the identity.
    template <class C>
    Delegate(C* object, void (C::*method)(Args...)) : target_(object) {
        fn_ = [object, method](Args... args) { (object->*method)(std::forward<Args>(args)...); };
        static_assert(sizeof(method) <= sizeof(method_));
        std::memcpy(method_, &method, sizeof(method));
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

template <class... Args>
class Event {
public:
    using Callback = Delegate<Args...>;

    void Add(Callback callback) {
        if (!callback) return;
        Mutate([&](List& list) { list.push_back(std::move(callback)); });
    }
    template <class C>
    void Add(C* object, void (C::*method)(Args...)) {
        Add(Callback(object, method));
    }

    // Removes the last entry equal to the callback; nothing when there is none.
    void Remove(const Callback& callback) {
        Mutate([&](List& list) {
            for (auto it = list.rbegin(); it != list.rend(); ++it) {
                if (*it == callback) {
                    list.erase(std::next(it).base());
                    return;
                }
            }
        });
    }
    template <class C>
    void Remove(C* object, void (C::*method)(Args...)) {
        Remove(Callback(object, method));
    }

    void Clear() { Mutate([](List& list) { list.clear(); }); }

    Event& operator+=(Callback callback) {
        Add(std::move(callback));
        return *this;
    }
    Event& operator-=(const Callback& callback) {
        Remove(callback);
        return *this;
    }

    void Invoke(Args... args) const {
        auto snapshot = std::atomic_load(&list_);
        if (!snapshot) return;
        for (const auto& callback : *snapshot) callback(args...);
    }
    void operator()(Args... args) const { Invoke(std::forward<Args>(args)...); }

    size_t Count() const {
        auto snapshot = std::atomic_load(&list_);
        return snapshot ? snapshot->size() : 0;
    }
    bool Empty() const { return Count() == 0; }

private:
    using List = std::vector<Callback>;

    // Copy-on-write behind an atomic pointer: a raise holds its own snapshot, and
    // add/remove from several threads never lose an entry.
    template <class F>
    void Mutate(F&& change) {
        auto current = std::atomic_load(&list_);
        for (;;) {
            auto next = current ? std::make_shared<List>(*current) : std::make_shared<List>();
            change(*next);
            std::shared_ptr<const List> desired = std::move(next);
            if (std::atomic_compare_exchange_weak(&list_, &current, desired)) return;
        }
    }

    std::shared_ptr<const List> list_;
};

}  // namespace platform
