/*
 * Rounds float and double values by scaling them with a power of ten, rounding to a whole number
 * and dividing back. The public overloads all go through RoundDigits, which checks the digit count
 * before anything else and leaves the midpoint rule to RoundWhole.
 */
#include "platform/text/Rounding.h"

#include <cmath>
#include <string>

#include "platform/engine/Exceptions.h"

namespace platform {
namespace {

template <class T>
T RoundWhole(T value, MidpointRounding mode) {
    switch (mode) {
        case MidpointRounding::ToEven:
            // The default floating-point environment rounds to nearest, ties to even.
            return std::nearbyint(value);
        case MidpointRounding::AwayFromZero: {
            // modf splits without error, so the test for a half is exact: -2.5 gives whole -2 and
            // fraction -0.5, then -3.
            T whole = 0;
            const T fraction = std::modf(value, &whole);
            if (std::fabs(fraction) >= T(0.5)) whole += fraction > 0 ? T(1) : T(-1);
            return whole;
        }
        case MidpointRounding::ToZero:
            return std::trunc(value);
        case MidpointRounding::ToNegativeInfinity:
            return std::floor(value);
        case MidpointRounding::ToPositiveInfinity:
            return std::ceil(value);
    }
    // Reached only when an integer outside the enumerators was cast to the enum.
    throw ArgumentException("The value of argument 'mode' is not valid for MidpointRounding.");
}

template <class T>
T RoundDigits(T value, int digits, MidpointRounding mode, int maxDigits, T limit) {
    if (digits < 0 || digits > maxDigits) {
        throw ArgumentOutOfRangeException("Rounding digits must be between 0 and " +
                                          std::to_string(maxDigits) + ", inclusive. (Parameter 'digits')");
    }
    // Infinities return here too; NaN fails the comparison and passes through the arithmetic as
    // NaN.
    if (std::fabs(value) >= limit) return value;
    T power10 = 1;
    // Powers up to 1e15 in double and 1e6 in float are exact.
    for (int i = 0; i < digits; ++i) power10 *= 10;
    return RoundWhole(value * power10, mode) / power10;
}

}  // namespace

double Round(double value, MidpointRounding mode) {
    return RoundDigits(value, 0, mode, 15, 1e16);
}
float Round(float value, MidpointRounding mode) {
    return RoundDigits(value, 0, mode, 6, 1e8f);
}

double Round(double value, int digits, MidpointRounding mode) {
    return RoundDigits(value, digits, mode, 15, 1e16);
}
float Round(float value, int digits, MidpointRounding mode) {
    return RoundDigits(value, digits, mode, 6, 1e8f);
}

}  // namespace platform
