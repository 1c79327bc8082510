#pragma once
// Numbers to text and text to numbers, in the invariant culture unless a
// culture is passed, with the standard and custom numeric formats the game's
// texts are written in.
//
// Formats:
// - Standard: a letter and an optional precision of up to two digits.
//   D (integers: at least that many digits), X (integers: hexadecimal of the
//   two's complement), F (fixed decimals), N (decimals with group separators),
//   E (scientific), G (general: the shortest text that reads back for float and
//   double, else that many significant digits), R (round trip, float and double
//   only), C (currency of the culture), P (percent). The empty format is "G".
// - Custom: anything else, e.g. "0.##", "00", "0.0", "#,##0", "0.###E+0",
//   sections "pos;neg;zero", quoted literals and backslash escapes.
//
// Rounding: float and double standard formats write the binary value
// correctly rounded, ties to even; custom formats first take 15 (double) or 7
// (float) significant digits and round those half away from zero. Integer and
// Decimal digits are exact and round half away from zero. A negative float or
// double that rounds to zero keeps its sign ("-0.00"); integers and Decimal
// never write "-0". A float is formatted as a float: 0.1f gives "0.1" with
// "G" and "0.100000001" with "G9".
//
// Parsing accepts the styles below; text that is not a number of that style
// throws FormatException, a value out of range OverflowException (the Try
// forms answer false instead). Float and double never overflow: too large
// reads as infinity, too small as zero. With AllowCurrencySymbol (Currency,
// Any) the culture's currency symbol may lead or follow the number, once, and
// the currency separators are read (the number ones too until a symbol has
// been read), so a text written with "C" reads back: "-$1,234.50" in en-US,
// "-1.234,50 €" in de-DE.
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/text/Culture.h"

namespace platform {

enum class NumberStyles : uint32_t {
    None = 0,
    AllowLeadingWhite = 1,
    AllowTrailingWhite = 2,
    AllowLeadingSign = 4,
    AllowTrailingSign = 8,
    AllowParentheses = 16,
    AllowDecimalPoint = 32,
    AllowThousands = 64,
    AllowExponent = 128,
    AllowCurrencySymbol = 256,  // the culture's currency symbol, before or after the number
    AllowHexDigits = 512,
    Integer = 7,
    HexNumber = 515,
    Number = 111,
    Float = 167,
    Currency = 383,
    Any = 511,
};

constexpr NumberStyles operator|(NumberStyles a, NumberStyles b) {
    return static_cast<NumberStyles>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr bool HasStyle(NumberStyles styles, NumberStyles flag) {
    return (static_cast<uint32_t>(styles) & static_cast<uint32_t>(flag)) != 0;
}

namespace detail {
std::string FormatInteger(uint64_t magnitude, bool negative, int bits, std::string_view format,
                          const CultureInfo& culture);
}  // namespace detail

// An integer that formats as a number: any width, not bool, not a character type.
template <class T>
concept NumericInteger =
    std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, char8_t> &&
    !std::same_as<T, char16_t> && !std::same_as<T, char32_t> && !std::same_as<T, wchar_t>;

template <NumericInteger T>
std::string ToString(T value, std::string_view format = {},
                     const CultureInfo& culture = CultureInfo::InvariantCulture()) {
    if constexpr (std::is_signed_v<T>) {
        const auto wide = static_cast<int64_t>(value);
        const uint64_t magnitude = wide < 0 ? 0 - static_cast<uint64_t>(wide) : static_cast<uint64_t>(wide);
        return detail::FormatInteger(magnitude, wide < 0, static_cast<int>(sizeof(T) * 8), format, culture);
    } else {
        return detail::FormatInteger(static_cast<uint64_t>(value), false, static_cast<int>(sizeof(T) * 8),
                                     format, culture);
    }
}
std::string ToString(double value, std::string_view format = {},
                     const CultureInfo& culture = CultureInfo::InvariantCulture());
std::string ToString(float value, std::string_view format = {},
                     const CultureInfo& culture = CultureInfo::InvariantCulture());

bool TryParseInt32(std::string_view text, int32_t& result, NumberStyles styles = NumberStyles::Integer,
                   const CultureInfo& culture = CultureInfo::InvariantCulture());
int32_t ParseInt32(std::string_view text, NumberStyles styles = NumberStyles::Integer,
                   const CultureInfo& culture = CultureInfo::InvariantCulture());
bool TryParseInt64(std::string_view text, int64_t& result, NumberStyles styles = NumberStyles::Integer,
                   const CultureInfo& culture = CultureInfo::InvariantCulture());
int64_t ParseInt64(std::string_view text, NumberStyles styles = NumberStyles::Integer,
                   const CultureInfo& culture = CultureInfo::InvariantCulture());

// Default style Float | AllowThousands. The culture's NaN and infinity symbols
// are read too (case ignored).
bool TryParseDouble(std::string_view text, double& result,
                    NumberStyles styles = NumberStyles::Float | NumberStyles::AllowThousands,
                    const CultureInfo& culture = CultureInfo::InvariantCulture());
double ParseDouble(std::string_view text,
                   NumberStyles styles = NumberStyles::Float | NumberStyles::AllowThousands,
                   const CultureInfo& culture = CultureInfo::InvariantCulture());
// Rounded once, straight to single precision.
bool TryParseSingle(std::string_view text, float& result,
                    NumberStyles styles = NumberStyles::Float | NumberStyles::AllowThousands,
                    const CultureInfo& culture = CultureInfo::InvariantCulture());
float ParseSingle(std::string_view text,
                  NumberStyles styles = NumberStyles::Float | NumberStyles::AllowThousands,
                  const CultureInfo& culture = CultureInfo::InvariantCulture());

}  // namespace platform
