#pragma once
// Decimal: a 96-bit unsigned integer, a sign and a power-of-ten scale of 0..28,
// so 28 or 29 significant decimal digits held exactly. Money and revenue sums
// use it where binary floating point would drift.
//
// Arithmetic keeps results exact while they fit; otherwise it drops the
// lowest digits (ties to even), and throws OverflowException when even the
// integer part does not fit. Scales combine as decimal arithmetic expects:
// 1.10 + 2 is 3.10, 1.10 * 2.0 is 2.200, 1 / 4 is 0.25, 1 / 3 has 28 decimals.
// Values compare by value: 1.0 == 1.00.
//
// Text: ToString() writes every digit of the scale ("1.50"); "G29" drops
// trailing zeros and turns to scientific form below 0.0001 ("1E-05"), as
// stored revenue texts need; other formats as in NumberFormat.h, rounding
// half away from zero. Parse reads the Number style by default; texts that
// carry more digits than fit are rounded (ties to even).
#include <compare>
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/Exceptions.h"
#include "platform/text/Culture.h"
#include "platform/text/NumberFormat.h"
#include "platform/text/Rounding.h"

namespace platform {

class Decimal {
  public:
    static constexpr int kMaxScale = 28;

    constexpr Decimal() = default;

    // Every integer converts exactly, with scale 0.
    template <NumericInteger T>
    constexpr Decimal(T value) {  // NOLINT(google-explicit-constructor): exact, like every integer
        if constexpr (std::is_signed_v<T>) {
            const auto wide = static_cast<int64_t>(value);
            negative_ = wide < 0;
            low_ = negative_ ? 0 - static_cast<uint64_t>(wide) : static_cast<uint64_t>(wide);
        } else {
            low_ = static_cast<uint64_t>(value);
        }
    }
    // Keeps 15 significant digits of the double (0.1 gives 0.1, 1.0 / 3 gives
    // 0.333333333333333); values of magnitude below 1e-28 give 0. NaN, infinity
    // and values beyond MaxValue throw OverflowException.
    explicit Decimal(double value);
    // The same with 7 significant digits of the float.
    explicit Decimal(float value);

    // From parts: the 96-bit integer as three 32-bit words, the sign and the scale 0..28.
    static Decimal FromParts(uint32_t lo, uint32_t mid, uint32_t hi, bool negative, int scale);

    int Scale() const { return scale_; }
    // The sign bit; a zero may carry it (it never shows in text).
    bool IsNegative() const { return negative_; }
    bool IsZero() const { return low_ == 0 && high_ == 0; }

    // Nearest double (exact for up to 15 significant digits).
    double ToDouble() const;
    float ToSingle() const;
    // Toward zero; OverflowException when the integer part does not fit.
    int64_t ToInt64() const;
    int32_t ToInt32() const;
    explicit operator double() const { return ToDouble(); }
    explicit operator float() const { return ToSingle(); }

    // To `decimals` places (0..28, else ArgumentOutOfRangeException). A value
    // with fewer decimals is returned as it is; otherwise the result has exactly
    // `decimals` decimals.
    static Decimal Round(const Decimal& value, int decimals,
                         MidpointRounding mode = MidpointRounding::ToEven);
    static Decimal Round(const Decimal& value, MidpointRounding mode = MidpointRounding::ToEven);
    static Decimal Truncate(const Decimal& value);
    static Decimal Floor(const Decimal& value);
    static Decimal Ceiling(const Decimal& value);
    static Decimal Abs(const Decimal& value);
    static int Compare(const Decimal& a, const Decimal& b);

    // "G" in the invariant culture: every digit of the scale.
    std::string ToString() const;
    std::string ToString(std::string_view format,
                         const CultureInfo& culture = CultureInfo::InvariantCulture()) const;

    // FormatException for text that is not a number, OverflowException beyond MaxValue.
    static Decimal Parse(std::string_view text, NumberStyles styles = NumberStyles::Number,
                         const CultureInfo& culture = CultureInfo::InvariantCulture());
    static bool TryParse(std::string_view text, Decimal& result, NumberStyles styles = NumberStyles::Number,
                         const CultureInfo& culture = CultureInfo::InvariantCulture());

    friend Decimal operator+(const Decimal& a, const Decimal& b);
    friend Decimal operator-(const Decimal& a, const Decimal& b);
    friend Decimal operator*(const Decimal& a, const Decimal& b);
    friend Decimal operator/(const Decimal& a, const Decimal& b);
    // The remainder takes the sign of the dividend.
    friend Decimal operator%(const Decimal& a, const Decimal& b);
    Decimal operator-() const {
        Decimal result = *this;
        result.negative_ = !negative_;
        return result;
    }
    Decimal operator+() const { return *this; }
    Decimal& operator+=(const Decimal& other) { return *this = *this + other; }
    Decimal& operator-=(const Decimal& other) { return *this = *this - other; }
    Decimal& operator*=(const Decimal& other) { return *this = *this * other; }
    Decimal& operator/=(const Decimal& other) { return *this = *this / other; }
    Decimal& operator%=(const Decimal& other) { return *this = *this % other; }

    friend bool operator==(const Decimal& a, const Decimal& b) { return Compare(a, b) == 0; }
    friend std::weak_ordering operator<=>(const Decimal& a, const Decimal& b) {
        const int c = Compare(a, b);
        return c < 0   ? std::weak_ordering::less
               : c > 0 ? std::weak_ordering::greater
                       : std::weak_ordering::equivalent;
    }

    static const Decimal Zero;
    static const Decimal One;
    static const Decimal MinusOne;
    static const Decimal MaxValue;  // 79228162514264337593543950335
    static const Decimal MinValue;

    // The 96-bit integer as its low 64 and high 32 bits.
    uint64_t Low64() const { return low_; }
    uint32_t High32() const { return high_; }

  private:
    constexpr Decimal(uint64_t low, uint32_t high, bool negative, int scale)
        : low_(low), high_(high), scale_(static_cast<uint8_t>(scale)), negative_(negative) {}
    friend struct DecimalAccess;

    uint64_t low_ = 0;
    uint32_t high_ = 0;
    uint8_t scale_ = 0;
    bool negative_ = false;
};

inline constexpr Decimal Decimal::Zero{};
inline constexpr Decimal Decimal::One{1};
inline constexpr Decimal Decimal::MinusOne{-1};
inline constexpr Decimal Decimal::MaxValue{~uint64_t{0}, ~uint32_t{0}, false, 0};
inline constexpr Decimal Decimal::MinValue{~uint64_t{0}, ~uint32_t{0}, true, 0};

}  // namespace platform
