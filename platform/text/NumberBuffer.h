#pragma once
// Internal to platform/text: the digit buffer shared by number formatting and
// parsing of every numeric type. Not for game code.
#include <string>
#include <string_view>

#include "platform/text/Culture.h"
#include "platform/text/NumberFormat.h"

namespace platform::detail {

enum class NumberKind { Integer, FloatingPoint, Decimal };

// The value 0.d1d2d3... x 10^scale with its sign. `digits` starts with a
// non-zero digit, or is empty for zero.
struct NumberBuffer {
    NumberKind kind = NumberKind::Integer;
    bool negative = false;
    int scale = 0;
    std::string digits;
    // Parsing only: digits beyond the kept ones were dropped, and one of them was not zero.
    bool hasNonZeroTail = false;
};

// Splits a format into a standard format (a letter and at most two digits
// of precision; -1 when none) or '\0' for a custom format. An empty format is "G".
char ParseFormatLetter(std::string_view format, int& precision);

// A standard format applied to a buffer; throws FormatException for a letter
// the number kind does not support.
std::string NumberToString(NumberBuffer& number, char fmt, int maxDigits, const NumberFormatInfo& info);

// A custom format ("0.##", "#,##0", "00;(00)", ...).
std::string NumberToStringFormat(NumberBuffer& number, std::string_view format, const NumberFormatInfo& info);

// Reads a number in the given styles into a buffer of at most maxDigits digits.
bool ParseNumber(std::string_view text, NumberStyles styles, const NumberFormatInfo& info, size_t maxDigits,
                 NumberBuffer& number);

[[noreturn]] void ThrowBadFormat();
[[noreturn]] void ThrowBadInput();

}  // namespace platform::detail
