/*
 * Checks the decimal type against fixed expected texts: conversion from and to binary numbers,
 * arithmetic, comparison, rounding, formatting and parsing. Most checks compare ToString() output
 * and not the values, because equality ignores the number of decimals while the text shows it. Two
 * rounding rules appear side by side: arithmetic, parsing and the default Round send ties to the
 * even digit, whereas format strings send them away from zero.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/engine/Exceptions.h"
#include "platform/text/Culture.h"
#include "platform/text/Decimal.h"

using namespace platform;

namespace {

// Builds operands from text so that their scale is exact: D("1.10") has two decimals, which a
// binary 1.1 could not carry. The Float style also admits exponents.
Decimal D(const char* text) {
    return Decimal::Parse(text, NumberStyles::Float);
}

}  // namespace

// A double is rounded to 15 significant digits and a float to 7, and trailing zeros after the
// point go. So 0.1 + 0.2 gives 0.3, and 16777216.0f gives 16777220, its eighth digit rounded off.
TEST(Decimal, FromBinaryKeepsFifteenOrSevenDigits) {
    struct Case {
        Decimal value;
        const char* expected;
    };
    // Integer sources are exact, unlike the binary ones. The smallest int64 is written as a
    // subtraction because its magnitude does not fit a signed literal. At the small end the
    // 28-decimal limit cuts further: 1.2345678901234567e-20 keeps just nine digits, and 1e-29
    // becomes 0 without an error.
    const Case cases[] = {
        {Decimal(0.1), "0.1"},
        {Decimal(0.1 + 0.2), "0.3"},
        {Decimal(1.0 / 3), "0.333333333333333"},
        {Decimal(-2.5), "-2.5"},
        {Decimal(100.0), "100"},
        {Decimal(123456789012345678.0), "123456789012346000"},
        {Decimal(1.2345678901234567e-20), "0.0000000000000000000123456789"},
        {Decimal(1e-29), "0"},
        {Decimal(0.1f), "0.1"},
        {Decimal(1.0f / 3), "0.3333333"},
        {Decimal(16777216.0f), "16777220"},
        {Decimal(int64_t{-9223372036854775807 - 1}), "-9223372036854775808"},
        {Decimal(uint64_t{18446744073709551615u}), "18446744073709551615"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.value.ToString(), c.expected);

    // Too small becomes zero, but too large throws: 1e29 is above the maximum of about 7.9e28, and
    // NaN and infinity have no decimal value.
    EXPECT_THROW(Decimal{std::numeric_limits<double>::quiet_NaN()}, OverflowException);
    EXPECT_THROW(Decimal{std::numeric_limits<double>::infinity()}, OverflowException);
    EXPECT_THROW(Decimal{1e29}, OverflowException);
}

TEST(Decimal, ToBinaryAndIntegers) {
    EXPECT_EQ(D("0.06").ToDouble(), 0.06);
    EXPECT_EQ(D("-1234.5678").ToDouble(), -1234.5678);
    EXPECT_EQ(D("0.1").ToSingle(), 0.1f);
    EXPECT_EQ(D("-2.9").ToInt64(), -2);
    // The fraction is cut towards zero before the range check, so 2147483647.99 still fits, and
    // -2147483648.5 lands on the smallest int32.
    EXPECT_EQ(D("2147483647.99").ToInt32(), 2147483647);
    EXPECT_EQ(D("-2147483648.5").ToInt32(), -2147483647 - 1);
    EXPECT_THROW(D("2147483648").ToInt32(), OverflowException);
    EXPECT_THROW(Decimal::MaxValue.ToInt64(), OverflowException);
}

TEST(Decimal, ArithmeticScalesAndExactness) {
    struct Case {
        Decimal value;
        const char* expected;
    };
    // Scale follows the operands. A sum or difference keeps the larger one (1.10 - 1.1 is 0.00),
    // and a product adds them (two decimals and one make 2.200). A quotient starts from the
    // difference, so 10.00 / 4 is 2.50 and 1.00 / 1.0 is 1.0, and takes more digits when the
    // result needs them, as 1 / 4 does. A remainder has the sign of the dividend.
    const Case cases[] = {
        {D("0.1") + D("0.2"), "0.3"},
        {D("1.10") + 2, "3.10"},
        {D("1.10") - D("1.1"), "0.00"},
        {D("5") - D("7.25"), "-2.25"},
        {D("1.10") * D("2.0"), "2.200"},
        {D("-0.5") * D("0.5"), "-0.25"},
        {Decimal(1) / Decimal(4), "0.25"},
        {Decimal(1) / Decimal(3), "0.3333333333333333333333333333"},
        {Decimal(2) / Decimal(3), "0.6666666666666666666666666667"},
        {Decimal(100000) / Decimal(3), "33333.333333333333333333333333"},
        {D("10.00") / Decimal(4), "2.50"},
        {D("1.00") / D("1.0"), "1.0"},
        {Decimal(1) / D("0.5"), "2"},
        {D("-7.5") / D("2.5"), "-3"},
        {D("7.5") % Decimal(2), "1.5"},
        {D("-7.5") % Decimal(2), "-1.5"},
        // Digits below 28 decimals go, ties to even.
        {D("0.0000000000000000000000000005") * D("0.1"), "0.0000000000000000000000000000"},
        {D("0.0000000000000000000000000015") * D("0.1"), "0.0000000000000000000000000002"},
        {D("0.1000000000000000000000000001") * D("0.1000000000000000000000000001"),
         "0.0100000000000000000000000000"},
        {Decimal::MaxValue - Decimal(1), "79228162514264337593543950334"},
        {D("79228162514264337593543950335") * D("0.1"), "7922816251426433759354395033.5"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.value.ToString(), c.expected);

    EXPECT_THROW(Decimal::MaxValue + Decimal(1), OverflowException);
    EXPECT_THROW(Decimal::MaxValue * Decimal(2), OverflowException);
    // Dividing by a half doubles the value, so a division can overflow too.
    EXPECT_THROW(Decimal::MaxValue / D("0.5"), OverflowException);
    EXPECT_THROW(Decimal(1) / Decimal(0), DivideByZeroException);
    // A zero divisor is recognised whatever its scale.
    EXPECT_THROW(Decimal(1) % D("0.00"), DivideByZeroException);
}

// Equality ignores scale and the sign of zero, so an EXPECT_EQ on two decimals says nothing about
// how many decimals they print.
TEST(Decimal, ComparesByValue) {
    EXPECT_EQ(D("1.0"), D("1.00"));
    EXPECT_EQ(D("-0.00"), Decimal(0));
    EXPECT_LT(D("-1"), D("0.5"));
    EXPECT_LT(D("-2"), D("-1.5"));
    EXPECT_GT(D("0.00000001"), Decimal::Zero);
    EXPECT_LT(Decimal::MinValue, Decimal::MaxValue);
    EXPECT_EQ(Decimal::Compare(D("2.50"), D("2.5")), 0);
}

TEST(Decimal, RoundToPlaces) {
    const Decimal half = D("0.123456785");
    // The digit after the eighth place is an exact tie. The default goes to the even neighbour, so
    // ...785 stays at 78, while AwayFromZero gives 79.
    EXPECT_EQ(Decimal::Round(half, 8).ToString(), "0.12345678");
    EXPECT_EQ(Decimal::Round(half, 8, MidpointRounding::AwayFromZero).ToString(), "0.12345679");
    EXPECT_EQ(Decimal::Round(-half, 8, MidpointRounding::AwayFromZero).ToString(), "-0.12345679");
    EXPECT_EQ(Decimal::Round(D("2.5")).ToString(), "2");
    EXPECT_EQ(Decimal::Round(D("3.5")).ToString(), "4");
    EXPECT_EQ(Decimal::Round(D("-2.5"), MidpointRounding::AwayFromZero).ToString(), "-3");
    // Fewer decimals than asked: unchanged; more: exactly the asked number.
    EXPECT_EQ(Decimal::Round(D("1.5"), 8).ToString(), "1.5");
    EXPECT_EQ(Decimal::Round(D("1.2000000001"), 8).ToString(), "1.20000000");
    // These three differ on negatives: Truncate goes towards zero, Floor goes down, so -2.1
    // becomes -3.
    EXPECT_EQ(Decimal::Truncate(D("-2.7")).ToString(), "-2");
    EXPECT_EQ(Decimal::Floor(D("-2.1")).ToString(), "-3");
    EXPECT_EQ(Decimal::Ceiling(D("2.1")).ToString(), "3");
    // Places run from 0 to 28, the largest scale a decimal can hold.
    EXPECT_THROW(Decimal::Round(half, 29), ArgumentOutOfRangeException);
    EXPECT_THROW(Decimal::Round(half, -1), ArgumentOutOfRangeException);
}

TEST(Decimal, RevenueRoundTripThroughG29Text) {
    // An impression's revenue: double to decimal, 8 places half away from zero, stored as "G29".
    const Decimal revenue = Decimal::Round(Decimal(0.0123456789), 8, MidpointRounding::AwayFromZero);
    EXPECT_EQ(revenue.ToString("G29"), "0.01234568");
    // 0.03 has fewer than 8 decimals and passes through Round unchanged; the sum then takes the
    // scale of the longer operand.
    const Decimal sum = revenue + Decimal::Round(Decimal(0.03), 8, MidpointRounding::AwayFromZero);
    EXPECT_EQ(sum.ToString("G29"), "0.04234568");
    EXPECT_EQ(sum.ToDouble(), 0.04234568);

    // Below 0.0001 the general format turns scientific; the float style reads it back.
    const Decimal tiny = Decimal::Round(Decimal(0.00001234), 8, MidpointRounding::AwayFromZero);
    EXPECT_EQ(tiny.ToString("G29"), "1.234E-05");
    EXPECT_EQ(tiny.ToString(), "0.00001234");
    // Float is required here, since the default style rejects an exponent.
    EXPECT_EQ(Decimal::Parse(tiny.ToString("G29"), NumberStyles::Float), tiny);
    EXPECT_EQ(D("1.50").ToString("G29"), "1.5");
    EXPECT_EQ(D("100").ToString("G29"), "100");
    EXPECT_EQ(Decimal::MaxValue.ToString("G29"), "79228162514264337593543950335");
}

TEST(Decimal, FormatsRoundHalfAwayFromZero) {
    // Ties go away from zero here: 0.125 gives 0.13, where the default Round would give 0.12.
    EXPECT_EQ(D("0.125").ToString("F2"), "0.13");
    EXPECT_EQ(D("-0.125").ToString("F2"), "-0.13");
    // A result that rounds to zero loses its minus sign.
    EXPECT_EQ(D("-0.001").ToString("F2"), "0.00");
    EXPECT_EQ(D("-0.00").ToString(), "0.00");
    EXPECT_EQ(D("1234567.5").ToString("N0"), "1,234,568");
    EXPECT_EQ(D("0.01234568").ToString("0.########"), "0.01234568");
    EXPECT_EQ(D("1.5").ToString("0.00", *CultureInfo::Find("de-DE")), "1,50");
    EXPECT_EQ(D("1234.5").ToString("C", *CultureInfo::Find("en-US")), "$1,234.50");
    EXPECT_EQ(D("12345.6789").ToString("G5"), "12346");
    EXPECT_EQ(D("0.5").ToString("E2"), "5.00E-001");
    // D is for integers and R for binary floating point, so a decimal rejects both.
    EXPECT_THROW(D("1").ToString("D2"), FormatException);
    EXPECT_THROW(D("1").ToString("R"), FormatException);
}

TEST(Decimal, ParseKeepsScaleAndRoundsExcessDigits) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // Written zeros are kept, so 1.50 stays 1.50. Digits that do not fit are rounded, ties to
    // even: 2.5 units of the 28th decimal become 2, and 3.5 become 4. Dropping decimals never
    // throws, even when nothing but zeros remains.
    const Case cases[] = {
        {"1.50", "1.50"},
        {" -1,234.5 ", "-1234.5"},
        {"0.000", "0.000"},
        {"79228162514264337593543950335", "79228162514264337593543950335"},
        {"7.9228162514264337593543950335", "7.9228162514264337593543950335"},
        {"0.1000000000000000000000000000000000001", "0.1000000000000000000000000000"},
        {"1.23456789012345678901234567895", "1.2345678901234567890123456790"},
        {"2.5000000000000000000000000005", "2.5000000000000000000000000005"},
        {"0.00000000000000000000000000025", "0.0000000000000000000000000002"},
        {"0.00000000000000000000000000035", "0.0000000000000000000000000004"},
        {"0.000000000000000000000000000000001", "0.0000000000000000000000000000"},
    };
    for (const auto& c : cases) EXPECT_EQ(Decimal::Parse(c.text).ToString(), c.expected) << c.text;

    EXPECT_EQ(Decimal::Parse("1E-08", NumberStyles::Float).ToString(), "0.00000001");
    // In vi-VN the comma is the decimal separator, so this is one and a half.
    EXPECT_EQ(Decimal::Parse("1,5", NumberStyles::Number, *CultureInfo::Find("vi-VN")).ToString(), "1.5");
    EXPECT_THROW(Decimal::Parse("1E-08"), FormatException);
    EXPECT_THROW(Decimal::Parse("abc"), FormatException);
    // One above the maximum: excess whole digits cannot be rounded away as decimals are.
    EXPECT_THROW(Decimal::Parse("79228162514264337593543950336"), OverflowException);
    EXPECT_THROW(Decimal::Parse("1e30", NumberStyles::Float), OverflowException);
    Decimal value = Decimal::One;
    // TryParse answers false both for text that is no number and for a number out of range, the
    // two cases where Parse throws different exceptions.
    EXPECT_FALSE(Decimal::TryParse("", value));
    EXPECT_FALSE(Decimal::TryParse("1e29", value, NumberStyles::Float));
    EXPECT_TRUE(Decimal::TryParse("2.5", value));
    EXPECT_EQ(value, D("2.50"));
}

TEST(Decimal, PartsAndConstants) {
    // The first word is the lowest and the last argument the scale: 1 with scale 2 is 0.01.
    EXPECT_EQ(Decimal::FromParts(1, 0, 0, false, 2).ToString(), "0.01");
    // All 96 bits set give the largest magnitude, and the flag makes it negative.
    EXPECT_EQ(Decimal::FromParts(0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, true, 0), Decimal::MinValue);
    EXPECT_THROW(Decimal::FromParts(1, 0, 0, false, 29), ArgumentOutOfRangeException);
    EXPECT_EQ(Decimal::MinValue.ToString(), "-79228162514264337593543950335");
    EXPECT_EQ((-Decimal::One).ToString(), "-1");
    EXPECT_EQ(Decimal::Abs(D("-3.25")).ToString(), "3.25");
}
