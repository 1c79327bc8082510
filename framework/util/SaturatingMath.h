#pragma once
// Arithmetic on saved counts and times. A result beyond the type's range stops at that end
// instead of wrapping: a balance at the largest count plus a reward stays at the largest count,
// never turns into a debt. Signed integers only, as the record stores them.
#include <limits>
#include <type_traits>

template <class T>
constexpr T SaturatingAdd(T a, std::type_identity_t<T> b) {
    static_assert(std::is_integral_v<T> && std::is_signed_v<T>);
    T result{};
    if (!__builtin_add_overflow(a, b, &result)) return result;
    return b > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

template <class T>
constexpr T SaturatingSub(T a, std::type_identity_t<T> b) {
    static_assert(std::is_integral_v<T> && std::is_signed_v<T>);
    T result{};
    if (!__builtin_sub_overflow(a, b, &result)) return result;
    return b < 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

template <class T>
constexpr T SaturatingMul(T a, std::type_identity_t<T> b) {
    static_assert(std::is_integral_v<T> && std::is_signed_v<T>);
    T result{};
    if (!__builtin_mul_overflow(a, b, &result)) return result;
    return (a < 0) != (b < 0) ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max();
}
