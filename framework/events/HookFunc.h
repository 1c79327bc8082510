#pragma once
// A callback with a result that carries an identity, for the hook lists whose entries answer
// (live-ops update, purchase handlers, offer conditions, level-path listeners) and that are
// removed again by value. The identity rules are those of platform::Delegate: a lambda or function
// object gets a new identity shared by copies of this handle, a free function is its address, a
// bound member is the object and the member function.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>
#include <utility>

namespace framework_detail {
inline uint64_t NextHookFuncId() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace framework_detail

template <class Signature>
class HookFunc;

template <class R, class... Args>
class HookFunc<R(Args...)> {
  public:
    HookFunc() = default;
    HookFunc(std::nullptr_t) {}

    template <class F>
    requires std::is_invocable_r_v<R, F&, Args...> &&
        (!std::is_same_v<std::decay_t<F>, HookFunc>)&&(!std::is_pointer_v<std::decay_t<F>>)HookFunc(F&& f)
        : fn_(std::forward<F>(f)), id_(framework_detail::NextHookFuncId()) {}

    // A null pointer gives an empty callback.
    HookFunc(R (*f)(Args...)) : target_(reinterpret_cast<const void*>(f)) {
        if (f) fn_ = f;
    }

    // A null object or member gives an empty callback.
    template <class C, class M>
    requires std::is_member_function_pointer_v<M> && std::is_invocable_r_v<R, M, C*, Args...> HookFunc(
        C* object, M method) {
        static_assert(sizeof(M) <= sizeof(method_), "member function pointer too large");
        if (!object || !method) return;
        if constexpr (std::is_polymorphic_v<C>) {
            target_ = dynamic_cast<const void*>(object);
        } else {
            target_ = object;
        }
        std::memcpy(method_, &method, sizeof(M));
        fn_ = [object, method](Args... args) -> R {
            return std::invoke(method, object, std::forward<Args>(args)...);
        };
    }

    R operator()(Args... args) const { return fn_(std::forward<Args>(args)...); }
    explicit operator bool() const { return static_cast<bool>(fn_); }

    // Two empty callbacks are equal; an empty one equals no filled one.
    friend bool operator==(const HookFunc& a, const HookFunc& b) {
        if (a.id_ != 0 || b.id_ != 0) return a.id_ == b.id_;
        if (static_cast<bool>(a.fn_) != static_cast<bool>(b.fn_)) return false;
        return a.target_ == b.target_ && std::memcmp(a.method_, b.method_, sizeof(a.method_)) == 0;
    }

  private:
    std::function<R(Args...)> fn_;
    uint64_t id_ = 0;
    const void* target_ = nullptr;
    alignas(void*) unsigned char method_[2 * sizeof(void*)] = {};
};
