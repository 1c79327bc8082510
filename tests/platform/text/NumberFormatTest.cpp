/*
 * Formats numbers through the ToString overloads and compares the exact text that comes back for
 * doubles, floats and integers. Some tests walk a table of inputs and expected text, the others
 * check single calls. Calls without a culture expect a comma between groups, a dot before decimals
 * and the generic currency sign, while calls that pass a culture expect that culture's separators,
 * symbols and patterns. Formats that do not suit the argument's type must throw FormatException.
 * The tests share no mutable state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/engine/Exceptions.h"
#include "platform/text/Culture.h"
#include "platform/text/NumberFormat.h"

using namespace platform;

namespace {

// The name must be one that Find knows, since the result is dereferenced at once.
const CultureInfo& Culture(const char* name) {
    return *CultureInfo::Find(name);
}

struct DoubleCase {
    double value;
    const char* format;
    const char* expected;
};

}  // namespace

TEST(NumberFormat, DoubleStandardAndCustomFormats) {
    // One value can end differently by kind of format. 1.005 is stored a little below the half, so
    // F2 gives 1.00, while 0.## first takes 15 significant digits, sees 1.00500000000000 and
    // rounds away from zero to 1.01. Each trailing comma divides by a thousand, so 1234567 with
    // "#,," becomes 1.234567 and shows 1. Rounding can also change the section: 0.001 rounds to
    // 0.0 in the first one, so the third writes zero.
    const DoubleCase cases[] = {
        // Shortest round-trip text, plain up to 17 digits of magnitude, scientific beyond or below 1e-4.
        {0.1, "", "0.1"},
        {1.0 / 3, "G", "0.3333333333333333"},
        {-60, "", "-60"},
        {1e17, "", "1E+17"},
        {0.0001, "", "0.0001"},
        {1e-5, "R", "1E-05"},
        {1.7976931348623157e308, "", "1.7976931348623157E+308"},
        {-0.0, "", "-0"},
        {123456, "G3", "1.23E+05"},
        {0.1, "G20", "0.10000000000000000555"},
        // Standard formats write the binary value correctly rounded, ties to even.
        {0.125, "F2", "0.12"},
        {0.375, "F2", "0.38"},
        {2.5, "F0", "2"},
        {1.005, "F2", "1.00"},
        {-0.001, "F2", "-0.00"},
        {1234.5, "N", "1,234.50"},
        {-1234.56, "N1", "-1,234.6"},
        {1234567, "N0", "1,234,567"},
        {0.5, "F3", "0.500"},
        {1.5, "E", "1.500000E+000"},
        {-12345.678, "e2", "-1.23e+004"},
        {0.256, "P1", "25.6 %"},
        {4.99, "C", "\u00A44.99"},
        // Custom formats round 15 significant digits half away from zero.
        {0.125, "0.##", "0.13"},
        {1.005, "0.##", "1.01"},
        {2.5, "0", "3"},
        {2.0 / 3, "0.##", "0.67"},
        {2, "0.##", "2"},
        {0.05, "0.#", "0.1"},
        {12.34, "0.0", "12.3"},
        {-1.5, "00.00", "-01.50"},
        {-0.001, "0.##", "-0"},
        {1234567.891, "#,##0.00", "1,234,567.89"},
        {1234567, "#,,", "1"},
        {0.1234, "0.0%", "12.3%"},
        {12345.678, "0.###E+0", "1.235E+4"},
        {0.00012, "0.0e-00", "1.2e-04"},
        {-5, "0;(0);zero", "(5)"},
        {0, "0;(0);zero", "zero"},
        {0.001, "0.0;(0.0);zero", "zero"},
        {5, "0' pts'", "5 pts"},
        {5, "\\#0", "#5"},
        {0.01234568, "0.########", "0.01234568"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToString(c.value, c.format), c.expected) << c.value << " with \"" << c.format << "\"";
    }
}

TEST(NumberFormat, FloatKeepsSinglePrecision) {
    EXPECT_EQ(ToString(0.1f), "0.1");
    EXPECT_EQ(ToString(0.1f, "R"), "0.1");
    EXPECT_EQ(ToString(0.1f, "G9"), "0.100000001");
    // Widening keeps the float's exact value, so the shortest text that identifies it among
    // doubles needs 17 significant digits instead of one.
    EXPECT_EQ(ToString(static_cast<double>(0.1f)), "0.10000000149011612");
    EXPECT_EQ(ToString(1.0f / 3), "0.33333334");
    EXPECT_EQ(ToString(16777216.0f), "16777216");
    EXPECT_EQ(ToString(3.4028235e38f), "3.4028235E+38");
    // Custom formats take 7 significant digits of a float.
    EXPECT_EQ(ToString(1.0f / 3, "0.#########"), "0.3333333");
    // F writes the stored binary value without the cut to 7 digits: 0.3f is about 0.30000001192,
    // while the double 0.3 is off only well past the tenth decimal.
    EXPECT_EQ(ToString(0.3f, "F10"), "0.3000000119");
    EXPECT_EQ(ToString(0.3, "F10"), "0.3000000000");
}

TEST(NumberFormat, NonFiniteValuesUseCultureSymbols) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The numeric format has no effect here: precision and placeholders are ignored and the
    // culture's symbol is written whole.
    EXPECT_EQ(ToString(nan, "F2"), "NaN");
    EXPECT_EQ(ToString(inf), "Infinity");
    EXPECT_EQ(ToString(-inf, "0.##"), "-Infinity");
    EXPECT_EQ(ToString(-std::numeric_limits<float>::infinity(), "", Culture("en-US")), "-\u221E");
}

TEST(NumberFormat, Integers) {
    // Holds finished text rather than a number because the rows pass different integer types,
    // which a single value field could not keep apart.
    struct Case {
        std::string actual;
        const char* expected;
    };
    // The argument's type sets the width of negative hex: -1 gives four digits as int16_t, eight
    // as int and sixteen as int64_t. The smallest int64_t is spelled as a subtraction because its
    // magnitude does not fit a signed 64-bit literal. Integer -0 is plain 0, so no sign can
    // appear.
    const Case cases[] = {
        {ToString(7, "D3"), "007"},
        {ToString(-7, "D3"), "-007"},
        {ToString(1234567), "1234567"},
        {ToString(int64_t{-9223372036854775807 - 1}), "-9223372036854775808"},
        {ToString(uint64_t{18446744073709551615u}), "18446744073709551615"},
        {ToString(255, "X2"), "FF"},
        {ToString(10, "x4"), "000a"},
        {ToString(-1, "X"), "FFFFFFFF"},
        {ToString(int64_t{-1}, "x"), "ffffffffffffffff"},
        {ToString(int16_t{-1}, "X"), "FFFF"},
        {ToString(1234567, "N0"), "1,234,567"},
        {ToString(-1234, "N1"), "-1,234.0"},
        {ToString(5, "F2"), "5.00"},
        {ToString(5, "00"), "05"},
        {ToString(123, "00"), "123"},
        {ToString(12345, "G3"), "1.23E+04"},
        {ToString(12355, "G4"), "1.236E+04"},
        {ToString(1500, "#,##0.0"), "1,500.0"},
        {ToString(0, "#"), ""},
        {ToString(-0, "0;(0)"), "0"},
        {ToString(42, "P0"), "4,200 %"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected);
}

TEST(NumberFormat, CulturesChangeSeparatorsAndPatterns) {
    EXPECT_EQ(ToString(1234567.891, "N2", Culture("de-DE")), "1.234.567,89");
    // The dot in a custom format stands for the culture's decimal separator, so a comma is
    // written.
    EXPECT_EQ(ToString(1234.5, "0.00", Culture("vi-VN")), "1234,50");
    EXPECT_EQ(ToString(1234, "N0", Culture("vi-VN")), "1.234");
    EXPECT_EQ(ToString(1234, "N0", Culture("en-US")), "1,234");
    EXPECT_EQ(ToString(4.99, "C", Culture("en-US")), "$4.99");
    EXPECT_EQ(ToString(-4.99, "C", Culture("en-US")), "-$4.99");
    EXPECT_EQ(ToString(4.99, "C", Culture("de-DE")), "4,99 \u20AC");
    EXPECT_EQ(ToString(-4.99, "C", Culture("de-DE")), "-4,99 \u20AC");
    EXPECT_EQ(ToString(25000, "C", Culture("vi-VN")), "25.000 \u20AB");
    EXPECT_EQ(ToString(0.256, "P1", Culture("en-US")), "25.6%");
    EXPECT_EQ(ToString(0.5, "", Culture("de-DE")), "0,5");
}

// D and X are refused for floating-point values, R for integers. In F100 the F and the 1 are
// copied as literals and 00 prints 3 as 03, which gives F103.
TEST(NumberFormat, BadFormatLettersThrow) {
    EXPECT_THROW(ToString(1.5, "D2"), FormatException);
    EXPECT_THROW(ToString(1.5, "X"), FormatException);
    EXPECT_THROW(ToString(3, "R"), FormatException);
    EXPECT_THROW(ToString(3, "Q"), FormatException);
    EXPECT_THROW(ToString(3.0f, "K1"), FormatException);
    // A letter with three or more digits is a custom format, not a precision.
    EXPECT_EQ(ToString(3, "F100"), "F103");
}

TEST(NumberFormat, NegativeZeroWithNoDigitShownWritesNoSign) {
    // The managed runtime's answers: a sign is written only before a digit.
    const DoubleCase cases[] = {
        {-0.0, "#", ""},   {-0.0, "#.##%", "%"}, {-0.0, "#.##", ""},      {-0.001, "#.##", ""},
        {-0.4, "#", ""},   {-0.0, "0", "-0"},    {-0.0, "0.00", "-0.00"}, {-0.001, "0.##", "-0"},
        {-1.0, "#", "-1"}, {-0.5, "#", "-1"},
    };
    // Rounding comes before the sign is decided: -0.4 rounds to 0, for which # shows no digit, so
    // the text is empty, while -0.5 rounds away from zero to 1 and keeps its sign.
    for (const DoubleCase& c : cases) {
        EXPECT_EQ(ToString(c.value, c.format), c.expected) << c.value << " " << c.format;
    }
    EXPECT_EQ(ToString(-0.0f, "#"), "");
    EXPECT_EQ(ToString(-0.0f, "0.#"), "-0");
}
