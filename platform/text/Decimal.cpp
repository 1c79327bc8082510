/*
 * Does decimal arithmetic on a 96-bit integer with a sign and a scale from 0 to 28, the value
 * being the integer divided by ten to the scale. Addition, subtraction, multiplication and
 * remainder work out an exact 256-bit result and hand it to Normalize, which rounds once to what
 * fits; division makes its own digits one at a time. Doubles and floats come in through
 * FromBinary, while text passes through a NumberBuffer in both directions. Values too large to fit
 * end in an OverflowException, except that TryParse answers false.
 */
#include "platform/text/Decimal.h"

#include <array>
#include <cmath>
#include <cstring>

#include "platform/text/NumberBuffer.h"

namespace platform {

using U128 = unsigned __int128;

// Joins and splits the 96-bit integer: low_ has bits 0 to 63, high_ bits 64 to 95. Make cuts off
// anything above without a check, so callers make sure of the fit first.
struct DecimalAccess {
    static U128 Mantissa(const Decimal& d) { return (static_cast<U128>(d.high_) << 64) | d.low_; }
    static Decimal Make(U128 mantissa, bool negative, int scale) {
        return Decimal(static_cast<uint64_t>(mantissa), static_cast<uint32_t>(mantissa >> 64), negative,
                       scale);
    }
};

namespace {

constexpr U128 kMantissaLimit = static_cast<U128>(1) << 96;  // first value that does not fit

U128 Pow10(int n) {
    U128 value = 1;
    for (int i = 0; i < n; ++i) value *= 10;
    return value;
}

// Unsigned 256-bit integer, little-endian 64-bit limbs: room for the exact
// intermediate results of the operations (products and aligned sums stay below 2^200).
struct U256 {
    std::array<uint64_t, 4> w{};

    static U256 From(U128 v) {
        U256 r;
        r.w[0] = static_cast<uint64_t>(v);
        r.w[1] = static_cast<uint64_t>(v >> 64);
        return r;
    }
    bool IsZero() const { return (w[0] | w[1] | w[2] | w[3]) == 0; }
    bool FitsMantissa() const { return w[3] == 0 && w[2] == 0 && (w[1] >> 32) == 0; }
    U128 Low128() const { return (static_cast<U128>(w[1]) << 64) | w[0]; }
    bool IsOdd() const { return (w[0] & 1) != 0; }

    U256& MulSmall(uint64_t m) {
        U128 carry = 0;
        for (auto& limb : w) {
            // Cannot overflow: the largest limb times the largest m plus a full carry stays below
            // 2^128. A carry out of the top limb is dropped, which the 2^200 bound rules out.
            const U128 t = static_cast<U128>(limb) * m + carry;
            limb = static_cast<uint64_t>(t);
            carry = t >> 64;
        }
        return *this;
    }
    U256& MulPow10(int n) {
        while (n > 0) {
            // Ten to the 19th is the largest power that fits the 64-bit factor, so 10^28 is done
            // as 19 and then 9.
            const int step = n > 19 ? 19 : n;
            MulSmall(static_cast<uint64_t>(Pow10(step)));
            n -= step;
        }
        return *this;
    }
    U256& Add(const U256& o) {
        U128 carry = 0;
        for (size_t i = 0; i < 4; ++i) {
            const U128 t = static_cast<U128>(w[i]) + o.w[i] + carry;
            w[i] = static_cast<uint64_t>(t);
            carry = t >> 64;
        }
        return *this;
    }
    // Requires *this >= o.
    U256& Sub(const U256& o) {
        uint64_t borrow = 0;
        for (size_t i = 0; i < 4; ++i) {
            const uint64_t a = w[i];
            const uint64_t b = o.w[i];
            const uint64_t d = a - b - borrow;
            // Equal limbs still borrow when a borrow came in: 0 - 0 - 1 leaves all ones and passes
            // the borrow upwards.
            borrow = (a < b || (a == b && borrow != 0)) ? 1 : 0;
            w[i] = d;
        }
        return *this;
    }
    int Compare(const U256& o) const {
        for (size_t i = 4; i-- > 0;) {
            if (w[i] != o.w[i]) return w[i] < o.w[i] ? -1 : 1;
        }
        return 0;
    }
    bool Bit(int i) const { return ((w[i / 64] >> (i % 64)) & 1) != 0; }
    void SetBit(int i) { w[i / 64] |= uint64_t{1} << (i % 64); }
    void ShiftLeft1() {
        // From the top down, so each limb takes its neighbour's high bit before that neighbour is
        // shifted.
        for (size_t i = 4; i-- > 1;) w[i] = (w[i] << 1) | (w[i - 1] >> 63);
        w[0] <<= 1;
    }
    int BitLength() const {
        for (int i = 3; i >= 0; --i) {
            // The zero test matters because __builtin_clzll is undefined for 0. A value of 5 has
            // 61 leading zeros, so its length is 3.
            if (w[i] != 0) return i * 64 + 64 - __builtin_clzll(w[i]);
        }
        return 0;
    }

    static U256 Mul(U128 a, U128 b) {
        // The product is a times the low half of b plus a times the high half moved up one limb.
        // With 96-bit inputs the high product stays within two limbs, so the w[3] lost in the move
        // is zero.
        U256 low = From(a);
        low.MulSmall(static_cast<uint64_t>(b));
        U256 high = From(a);
        high.MulSmall(static_cast<uint64_t>(b >> 64));
        // high << 64
        high.w[3] = high.w[2];
        high.w[2] = high.w[1];
        high.w[1] = high.w[0];
        high.w[0] = 0;
        return low.Add(high);
    }

    // Schoolbook binary long division; divisor must not be zero.
    static void DivMod(const U256& n, const U256& d, U256& quotient, U256& remainder) {
        // Both outputs are cleared first, so neither may be the same object as n or d. Bits of n
        // enter the remainder from the top: 7 / 2 feeds 1, 1, 1 and leaves quotient 3, remainder
        // 1. A zero n skips the loop and gives zeros.
        quotient = U256{};
        remainder = U256{};
        for (int i = n.BitLength() - 1; i >= 0; --i) {
            remainder.ShiftLeft1();
            if (n.Bit(i)) remainder.w[0] |= 1;
            if (remainder.Compare(d) >= 0) {
                remainder.Sub(d);
                quotient.SetBit(i);
            }
        }
    }
};

U256 Pow10Wide(int n) {
    return U256::From(1).MulPow10(n);
}

[[noreturn]] void ThrowOverflow() {
    throw OverflowException("Value was either too large or too small for a Decimal.");
}

// Brings an exact intermediate value to a Decimal: drops the fewest low digits
// that make the integer fit 96 bits and the scale at most 28, rounding ties to even.
Decimal Normalize(const U256& value, int scale, bool negative) {
    int drop = scale > Decimal::kMaxScale ? scale - Decimal::kMaxScale : 0;
    if (drop == 0 && value.FitsMantissa()) return DecimalAccess::Make(value.Low128(), negative, scale);
    if (drop == 0) {
        // Estimate the digits to drop from the bit length; refined below.
        const int excessBits = value.BitLength() - 96;
        // Three tenths is just under log10(2), so the estimate does not drop too much: 100 bits
        // give 4 excess bits and one digit. If one more is needed the loop adds it.
        drop = excessBits > 0 ? (excessBits * 3) / 10 : 0;
        if (drop == 0) drop = 1;
    }
    while (true) {
        // Only fractional digits may be dropped; with none left the whole part itself is too
        // large.
        if (drop > scale) ThrowOverflow();
        U256 quotient;
        U256 remainder;
        const U256 divisor = Pow10Wide(drop);
        // Each try divides the original value again, so rounding happens once. Taking digits off
        // in turns would round 146 to 15 and then 2, while two digits at once give 1.
        U256::DivMod(value, divisor, quotient, remainder);
        U256 twice = remainder;
        twice.ShiftLeft1();
        const int half = twice.Compare(divisor);
        if (half > 0 || (half == 0 && quotient.IsOdd())) quotient.Add(U256::From(1));
        // Tested after rounding, since a carry can bring the quotient to 2^96.
        if (quotient.FitsMantissa()) return DecimalAccess::Make(quotient.Low128(), negative, scale - drop);
        ++drop;
    }
}

// Both values brought to the larger scale.
void Align(const Decimal& a, const Decimal& b, U256& wa, U256& wb, int& scale) {
    // 1.5 and 0.25 become 150 and 25 at scale 2. Scaling by up to 10^28 is exact in 256 bits.
    wa = U256::From(DecimalAccess::Mantissa(a));
    wb = U256::From(DecimalAccess::Mantissa(b));
    scale = a.Scale() > b.Scale() ? a.Scale() : b.Scale();
    wa.MulPow10(scale - a.Scale());
    wb.MulPow10(scale - b.Scale());
}

// Subtraction is addition with b's sign flipped. Unlike signs take the smaller magnitude from the
// larger, as Sub requires, and keep the larger one's sign: 1.5 - 2.25 is 225 - 150 = 75 at scale
// 2, so -0.75. Equal magnitudes give a zero with a's sign, which Compare disregards.
Decimal AddSigned(const Decimal& a, const Decimal& b, bool negateB) {
    U256 wa;
    U256 wb;
    int scale = 0;
    Align(a, b, wa, wb, scale);
    const bool negativeA = a.IsNegative();
    const bool negativeB = b.IsNegative() != negateB;
    if (negativeA == negativeB) return Normalize(wa.Add(wb), scale, negativeA);
    if (wa.Compare(wb) >= 0) return Normalize(wa.Sub(wb), scale, negativeA);
    return Normalize(wb.Sub(wa), scale, negativeB);
}

detail::NumberBuffer ToNumberBuffer(const Decimal& d) {
    detail::NumberBuffer number;
    number.kind = detail::NumberKind::Decimal;
    number.negative = d.IsNegative();
    U128 mantissa = DecimalAccess::Mantissa(d);
    std::string digits;
    while (mantissa != 0) {
        digits.push_back(static_cast<char>('0' + static_cast<int>(mantissa % 10)));
        mantissa /= 10;
    }
    number.digits.assign(digits.rbegin(), digits.rend());
    // Counts the digits before the decimal point: 12.34 has four digits and scale 2, so 2. Zero
    // has no digits, and 0.00 comes out as -2, which keeps its two decimals.
    number.scale = static_cast<int>(number.digits.size()) - d.Scale();
    return number;
}

// Powers of ten as the nearest doubles, for the double and float conversions.
constexpr double kDoublePowers10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,
                                      1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19,
                                      1e20, 1e21, 1e22, 1e23, 1e24, 1e25, 1e26, 1e27, 1e28};

// Rounds |value| to an integer of `digits` significant digits times a power of
// ten, working in double arithmetic, so the same double always gives the
// same Decimal.
Decimal FromBinary(double value, int biasedExponent, int bias, int digits) {
    // With these biases the magnitude lies from 2^(exponent-1) up to 2^exponent: 0.1 has exponent
    // -3. Zero falls below -94, while infinities and NaN land above 96 and throw.
    const int exponent = biasedExponent - bias;
    if (exponent < -94) return Decimal();  // below 1e-28 in magnitude
    if (exponent > 96) ThrowOverflow();
    const bool negative = value < 0;
    double dbl = std::fabs(value);
    const double low = kDoublePowers10[digits - 1];
    const double high = kDoublePowers10[digits];
    // Estimate of the decimal exponent: log10(2) scaled by 2^16.
    int power = (digits - 1) - ((exponent * 19728) >> 16);
    // For 0.1 with 15 digits power is 15, and 0.1 * 1e15 = 1e14 is an integer of 15 digits. The
    // cap of 28 leaves very small values with fewer digits.
    if (power >= 0) {
        if (power > Decimal::kMaxScale) power = Decimal::kMaxScale;
        dbl *= kDoublePowers10[power];
    } else if (power != -1 || dbl >= high) {
        dbl /= kDoublePowers10[-power];
    } else {
        power = 0;
    }
    if (dbl < low && power < Decimal::kMaxScale) {
        // The estimate can come out one short, which would lose a digit.
        dbl *= 10;
        ++power;
    }
    auto mantissa = static_cast<uint64_t>(static_cast<int64_t>(dbl));
    const double rest = dbl - static_cast<double>(static_cast<int64_t>(mantissa));
    if (rest > 0.5 || (rest == 0.5 && (mantissa & 1) != 0)) ++mantissa;
    if (mantissa == 0) return Decimal();
    if (power < 0) {
        const U128 scaled = static_cast<U128>(mantissa) * Pow10(-power);
        if (scaled >= kMantissaLimit) ThrowOverflow();
        return DecimalAccess::Make(scaled, negative, 0);
    }
    // Trailing zeros come off while there is scale to give back.
    int strip = power < digits - 1 ? power : digits - 1;
    // Bounded by power as well, so the scale cannot go below 0. For 0.1 fourteen zeros come off
    // and leave 1 at scale 1.
    while (strip > 0 && mantissa % 10 == 0) {
        mantissa /= 10;
        --power;
        --strip;
    }
    return DecimalAccess::Make(mantissa, negative, power);
}

bool NumberToDecimal(const detail::NumberBuffer& number, Decimal& value) {
    const std::string& dig = number.digits;
    int e = number.scale;
    const bool negative = number.negative;
    if (dig.empty()) {
        int scale = -e;
        if (scale < 0) scale = 0;
        if (scale > Decimal::kMaxScale) scale = Decimal::kMaxScale;
        value = DecimalAccess::Make(0, negative, scale);
        return true;
    }
    if (e > 29) return false;
    U128 mantissa = 0;
    size_t p = 0;
    // Digits go in while the scale allows and the integer has room for one more.
    while (e > 0 || (p < dig.size() && e > -Decimal::kMaxScale)) {
        // e counts whole digits still to come and then goes negative as the scale. Digits 1234
        // with e = 2 end as 1234 with e = -2, that is 12.34; digit 5 with e = 3 is filled up with
        // zeros to 500.
        const unsigned digit = p < dig.size() ? static_cast<unsigned>(dig[p] - '0') : 0;
        if (mantissa * 10 + digit >= kMantissaLimit) break;
        mantissa = mantissa * 10 + digit;
        if (p < dig.size()) ++p;
        --e;
    }
    if (p < dig.size() && dig[p] >= '5') {
        bool roundUp = true;
        // An odd mantissa rounds up on any 5; an even one only if something non-zero follows, in
        // the remaining digits or in those the buffer cut off.
        if (dig[p] == '5' && (mantissa & 1) == 0) {
            // An exact half rounds to the even neighbour.
            bool zeroTail = !number.hasNonZeroTail;
            for (size_t i = p + 1; i < dig.size() && zeroTail; ++i) zeroTail = dig[i] == '0';
            roundUp = !zeroTail;
        }
        if (roundUp) {
            ++mantissa;
            if (mantissa >= kMantissaLimit) {
                mantissa = (kMantissaLimit - 1) / 10;
                ++e;
            }
        }
    }
    if (e > 0) return false;
    // Below 10^-29 the value is under half of the smallest step, so the result is zero whatever
    // the rounding did.
    if (e <= -29) {
        value = DecimalAccess::Make(0, negative, Decimal::kMaxScale);
    } else {
        value = DecimalAccess::Make(mantissa, negative, -e);
    }
    return true;
}

}  // namespace

// Fifteen digits are those a double holds for sure, so 0.1 converts to 0.1 and not to its longer
// binary expansion. The mask leaves the sign bit out of the exponent.
Decimal::Decimal(double value) {
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    *this = FromBinary(value, static_cast<int>((bits >> 52) & 0x7FF), 1022, 15);
}

Decimal::Decimal(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    *this = FromBinary(static_cast<double>(value), static_cast<int>((bits >> 23) & 0xFF), 126, 7);
}

Decimal Decimal::FromParts(uint32_t lo, uint32_t mid, uint32_t hi, bool negative, int scale) {
    if (scale < 0 || scale > kMaxScale) {
        throw ArgumentOutOfRangeException(
            "Decimal's scale value must be between 0 and 28, inclusive. (Parameter 'scale')");
    }
    return Decimal((static_cast<uint64_t>(mid) << 32) | lo, hi, negative, scale);
}

double Decimal::ToDouble() const {
    const double value = (static_cast<double>(low_) + static_cast<double>(high_) * 18446744073709551616.0) /
                         kDoublePowers10[scale_];
    return negative_ ? -value : value;
}

float Decimal::ToSingle() const {
    return static_cast<float>(ToDouble());
}

int64_t Decimal::ToInt64() const {
    const U128 whole = DecimalAccess::Mantissa(*this) / Pow10(scale_);
    // The negative side reaches one further. Negating as unsigned makes -2^63 come out right,
    // where its magnitude does not fit an int64_t.
    const U128 limit = static_cast<U128>(INT64_MAX) + (negative_ ? 1 : 0);
    if (whole > limit) throw OverflowException("Value was either too large or too small for an Int64.");
    return negative_ ? static_cast<int64_t>(0 - static_cast<uint64_t>(whole)) : static_cast<int64_t>(whole);
}

int32_t Decimal::ToInt32() const {
    const U128 whole = DecimalAccess::Mantissa(*this) / Pow10(scale_);
    const U128 limit = static_cast<U128>(INT32_MAX) + (negative_ ? 1 : 0);
    if (whole > limit) throw OverflowException("Value was either too large or too small for an Int32.");
    const auto magnitude = static_cast<int64_t>(whole);
    return static_cast<int32_t>(negative_ ? -magnitude : magnitude);
}

Decimal Decimal::Round(const Decimal& value, int decimals, MidpointRounding mode) {
    if (decimals < 0 || decimals > kMaxScale) {
        throw ArgumentOutOfRangeException(
            "Decimal can only round to between 0 and 28 digits of precision. (Parameter 'decimals')");
    }
    // Nothing to drop, and no zeros are added: 1.5 rounded to three decimals stays 1.5.
    if (value.scale_ <= decimals) return value;
    const U128 divisor = Pow10(value.scale_ - decimals);
    const U128 mantissa = DecimalAccess::Mantissa(value);
    U128 quotient = mantissa / divisor;
    const U128 remainder = mantissa % divisor;
    // The sign is stored apart, so up means away from zero. 2.5 leaves quotient 2 and remainder 5:
    // ToEven gives 2, AwayFromZero 3. For -1.2 ToNegativeInfinity raises the magnitude and gives
    // -2, while ToPositiveInfinity stays at -1.
    bool up = false;
    switch (mode) {
        case MidpointRounding::ToEven:
            up = remainder * 2 > divisor || (remainder * 2 == divisor && (quotient & 1) != 0);
            break;
        case MidpointRounding::AwayFromZero:
            up = remainder * 2 >= divisor;
            break;
        case MidpointRounding::ToZero:
            break;
        case MidpointRounding::ToNegativeInfinity:
            up = value.negative_ && remainder != 0;
            break;
        case MidpointRounding::ToPositiveInfinity:
            up = !value.negative_ && remainder != 0;
            break;
        default:
            throw ArgumentException("The value of argument 'mode' is not valid for MidpointRounding.");
    }
    if (up) ++quotient;
    return DecimalAccess::Make(quotient, value.negative_, decimals);
}

Decimal Decimal::Round(const Decimal& value, MidpointRounding mode) {
    return Round(value, 0, mode);
}
Decimal Decimal::Truncate(const Decimal& value) {
    return Round(value, 0, MidpointRounding::ToZero);
}
Decimal Decimal::Floor(const Decimal& value) {
    return Round(value, 0, MidpointRounding::ToNegativeInfinity);
}
Decimal Decimal::Ceiling(const Decimal& value) {
    return Round(value, 0, MidpointRounding::ToPositiveInfinity);
}

Decimal Decimal::Abs(const Decimal& value) {
    Decimal result = value;
    result.negative_ = false;
    return result;
}

int Decimal::Compare(const Decimal& a, const Decimal& b) {
    const bool zeroA = a.IsZero();
    const bool zeroB = b.IsZero();
    if (zeroA && zeroB) return 0;
    // A zero may carry a minus sign, which must not make it less than 0.
    const bool negativeA = a.negative_ && !zeroA;
    const bool negativeB = b.negative_ && !zeroB;
    if (negativeA != negativeB) return negativeA ? -1 : 1;
    U256 wa;
    U256 wb;
    int scale = 0;
    // Aligned first, so 1.0 and 1.00 are equal.
    Align(a, b, wa, wb, scale);
    const int magnitude = wa.Compare(wb);
    return negativeA ? -magnitude : magnitude;
}

Decimal operator+(const Decimal& a, const Decimal& b) {
    return AddSigned(a, b, false);
}
Decimal operator-(const Decimal& a, const Decimal& b) {
    return AddSigned(a, b, true);
}

Decimal operator*(const Decimal& a, const Decimal& b) {
    const U256 product = U256::Mul(DecimalAccess::Mantissa(a), DecimalAccess::Mantissa(b));
    // Scales add up: 1.5 * 0.25 is 15 * 25 = 375 at scale 3, so 0.375.
    return Normalize(product, a.Scale() + b.Scale(), a.IsNegative() != b.IsNegative());
}

Decimal operator/(const Decimal& a, const Decimal& b) {
    const U128 divisor = DecimalAccess::Mantissa(b);
    if (divisor == 0) throw DivideByZeroException("Attempted to divide by zero.");
    const bool negative = a.IsNegative() != b.IsNegative();
    int scale = a.Scale() - b.Scale();
    if (scale < 0) scale = 0;
    // The quotient at the smallest scale not below the natural one, exact when it can be.
    U256 numerator = U256::From(DecimalAccess::Mantissa(a));
    // 1 / 0.25 has natural scale -2, raised to 0, so the numerator becomes 100 and 100 / 25 = 4.
    // Otherwise the power is 0 and the quotient fits; the overflow below is met only after such
    // raising.
    numerator.MulPow10(scale - a.Scale() + b.Scale());
    U256 quotientWide;
    U256 remainderWide;
    U256::DivMod(numerator, U256::From(divisor), quotientWide, remainderWide);
    if (!quotientWide.FitsMantissa()) ThrowOverflow();
    U128 quotient = quotientWide.Low128();
    U128 remainder = remainderWide.Low128();
    // More digits while the division is inexact and there is room for them.
    while (remainder != 0 && scale < Decimal::kMaxScale) {
        // Each round brings down one more digit: 1 / 8 goes 1, 12, 125 with remainders 2, 4, 0 and
        // stops at scale 3. The remainder is below 2^96, so ten times it fits.
        const U128 tenRemainder = remainder * 10;
        const U128 next = quotient * 10 + tenRemainder / divisor;
        if (next >= kMantissaLimit) break;
        quotient = next;
        remainder = tenRemainder % divisor;
        ++scale;
    }
    if (remainder != 0) {
        const U128 twice = remainder * 2;
        if (twice > divisor || (twice == divisor && (quotient & 1) != 0)) {
            ++quotient;
            if (quotient >= kMantissaLimit) {
                // Rounding carried past the last digit: give up one digit of scale.
                if (scale == 0) ThrowOverflow();
                // The quotient is now exactly 2^96, which ends in 6, so it is rounded up after
                // losing that digit.
                const U128 rest = quotient % 10;
                quotient /= 10;
                if (rest > 5 || (rest == 5 && (quotient & 1) != 0)) ++quotient;
                --scale;
            }
        }
    }
    return DecimalAccess::Make(quotient, negative, scale);
}

Decimal operator%(const Decimal& a, const Decimal& b) {
    if (b.IsZero()) throw DivideByZeroException("Attempted to divide by zero.");
    U256 wa;
    U256 wb;
    int scale = 0;
    Align(a, b, wa, wb, scale);
    U256 quotient;
    U256 remainder;
    U256::DivMod(wa, wb, quotient, remainder);
    // The result takes a's sign: -5.5 % 2 is 55 mod 20 = 15 at scale 1, so -1.5. It fits without
    // rounding, since one of the two aligned integers is still an unscaled mantissa.
    return Normalize(remainder, scale, a.IsNegative());
}

std::string Decimal::ToString() const {
    return ToString({}, CultureInfo::InvariantCulture());
}

std::string Decimal::ToString(std::string_view format, const CultureInfo& culture) const {
    const NumberFormatInfo& info = culture.NumberFormat();
    int precision = -1;
    const char fmt = detail::ParseFormatLetter(format, precision);
    detail::NumberBuffer number = ToNumberBuffer(*this);
    if (fmt == '\0') return detail::NumberToStringFormat(number, format, info);
    return detail::NumberToString(number, fmt, precision, info);
}

bool Decimal::TryParse(std::string_view text, Decimal& result, NumberStyles styles,
                       const CultureInfo& culture) {
    detail::NumberBuffer number;
    number.kind = detail::NumberKind::Decimal;
    // One digit past the 29 that can fit decides the rounding; the tail flag the rest.
    if (!detail::ParseNumber(text, styles, culture.NumberFormat(), 31, number)) return false;
    return NumberToDecimal(number, result);
}

Decimal Decimal::Parse(std::string_view text, NumberStyles styles, const CultureInfo& culture) {
    detail::NumberBuffer number;
    number.kind = detail::NumberKind::Decimal;
    if (!detail::ParseNumber(text, styles, culture.NumberFormat(), 31, number)) detail::ThrowBadInput();
    Decimal result;
    // Text that cannot be read and a number too large fail separately here, where TryParse answers
    // false for both and leaves its result as it was.
    if (!NumberToDecimal(number, result)) ThrowOverflow();
    return result;
}

}  // namespace platform
