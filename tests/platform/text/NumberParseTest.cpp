/*
 * Reads text back into integers, doubles and floats, and checks both the value and the way a bad
 * input is reported. The Try functions return false, while the Parse functions throw
 * FormatException for malformed text and OverflowException for a number that does not fit the
 * integer type. The style flags decide which signs, separators, symbols and exponents are allowed,
 * and the culture decides how those are spelled. One test also feeds ToString output to the
 * parser, so the currency patterns of both sides have to agree.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/engine/Exceptions.h"
#include "platform/text/Culture.h"
#include "platform/text/NumberFormat.h"

using namespace platform;

TEST(NumberParse, Int32StylesAndLimits) {
    struct Case {
        const char* text;
        NumberStyles styles;
        bool ok;
        int32_t value;
    };
    // Leading zeros do not count towards the range, so a long text can still be 12. A decimal part
    // is accepted only if it is zero: 1.0 reads as 1, but 1.5 fails. Hex text fills the 32 bits
    // directly, so FFFFFFFF is -1 and a ninth significant digit is refused, as is a 0x prefix.
    const Case cases[] = {
        {" -42 ", NumberStyles::Integer, true, -42},
        {"+7", NumberStyles::Integer, true, 7},
        {"2147483647", NumberStyles::Integer, true, 2147483647},
        {"-2147483648", NumberStyles::Integer, true, -2147483647 - 1},
        {"000000000000000000000000012", NumberStyles::Integer, true, 12},
        {"2147483648", NumberStyles::Integer, false, 0},
        {"", NumberStyles::Integer, false, 0},
        {"-", NumberStyles::Integer, false, 0},
        {"12a", NumberStyles::Integer, false, 0},
        {"- 5", NumberStyles::Integer, false, 0},
        {" 5", NumberStyles::None, false, 0},
        {"1,000", NumberStyles::Integer, false, 0},
        {"1,000", NumberStyles::Number, true, 1000},
        {"1.0", NumberStyles::Float, true, 1},
        {"1.5", NumberStyles::Float, false, 0},
        {"1e3", NumberStyles::Float, true, 1000},
        {"(12)", NumberStyles::Integer | NumberStyles::AllowParentheses, true, -12},
        {"12-", NumberStyles::Integer | NumberStyles::AllowTrailingSign, true, -12},
        {"ff", NumberStyles::HexNumber, true, 255},
        {"FFFFFFFF", NumberStyles::HexNumber, true, -1},
        {"1FFFFFFFF", NumberStyles::HexNumber, false, 0},
        {"0x10", NumberStyles::HexNumber, false, 0},
    };
    for (const auto& c : cases) {
        int32_t value = 0;
        EXPECT_EQ(TryParseInt32(c.text, value, c.styles), c.ok) << '"' << c.text << '"';
        // The value column of a failing row is only a filler, so it is compared only after a
        // success.
        if (c.ok) {
            EXPECT_EQ(value, c.value) << '"' << c.text << '"';
        }
    }
}

TEST(NumberParse, ParseThrowsFormatOrOverflow) {
    EXPECT_EQ(ParseInt64("-9223372036854775808"), std::numeric_limits<int64_t>::min());
    EXPECT_THROW(ParseInt64("9223372036854775808"), OverflowException);
    EXPECT_THROW(ParseInt32("99999999999"), OverflowException);
    // The text is well formed under Float, but its fraction cannot be held by an integer, so this
    // counts as overflow and not as a format error.
    EXPECT_THROW(ParseInt32("1.5", NumberStyles::Float), OverflowException);
    EXPECT_THROW(ParseInt32("abc"), FormatException);
    EXPECT_THROW(ParseDouble("1.2.3"), FormatException);
    EXPECT_THROW(ParseDouble(""), FormatException);
}

TEST(NumberParse, DoubleReadsCorrectlyRounded) {
    struct Case {
        const char* text;
        double value;
    };
    // Magnitude alone does not make a double fail: 1e400 becomes infinity and 1e-400 becomes zero.
    // The call passes no styles, so the row 1,234.5 also shows that the default allows group
    // separators.
    const Case cases[] = {
        {"0.1", 0.1},
        {"  -0.5  ", -0.5},
        {".5", 0.5},
        {"5.", 5.0},
        {"1,234.5", 1234.5},
        {"1e3", 1000.0},
        {"2.5E-3", 0.0025},
        {"0.30000000000000004", 0.30000000000000004},
        {"9007199254740993", 9007199254740992.0},  // halfway: ties to even
        {"1e400", std::numeric_limits<double>::infinity()},
        {"-1e400", -std::numeric_limits<double>::infinity()},
        {"1e-400", 0.0},
        {"Infinity", std::numeric_limits<double>::infinity()},
        {"-infinity", -std::numeric_limits<double>::infinity()},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseDouble(c.text), c.value) << c.text;

    // Equality cannot check these two: -0.0 equals 0.0, and a NaN equals nothing, itself included.
    EXPECT_TRUE(std::signbit(ParseDouble("-0")));
    EXPECT_TRUE(std::isnan(ParseDouble(" nan ")));
    double value = 0;
    // Naming Float explicitly drops the group separators that the default styles accept.
    EXPECT_FALSE(TryParseDouble("1,000", value, NumberStyles::Float));
    // An exponent mark needs at least one digit after it.
    EXPECT_FALSE(TryParseDouble("1e", value, NumberStyles::Float));
    EXPECT_FALSE(TryParseDouble("0x1p3", value));
}

TEST(NumberParse, SingleRoundsOnceFromTheText) {
    // Just above the half between 1 and the next float: through a double it would
    // first become the exact half and then round to even (1.0).
    EXPECT_EQ(ParseSingle("1.00000005960464477539062500000001"), 1.00000012f);
    // 16777217 is 2^24 + 1, halfway between the neighbouring floats 16777216 and 16777218, and the
    // tie goes to the even one.
    EXPECT_EQ(ParseSingle("16777217"), 16777216.0f);
    EXPECT_EQ(ParseSingle("0.1"), 0.1f);
    EXPECT_EQ(ParseSingle("1e39"), std::numeric_limits<float>::infinity());
}

TEST(NumberParse, CultureSeparators) {
    const CultureInfo& german = *CultureInfo::Find("de-DE");
    // The comma is the decimal separator here, so 1,5 is one and a half even though Float allows
    // no grouping.
    EXPECT_EQ(ParseDouble("1,5", NumberStyles::Float, german), 1.5);
    EXPECT_EQ(ParseDouble("1.234,5", NumberStyles::Float | NumberStyles::AllowThousands, german), 1234.5);
    EXPECT_EQ(ParseInt32("1.234", NumberStyles::Number, german), 1234);
    double value = 0;
    // In this culture the dot separates groups, which Float does not allow, so the text is refused
    // rather than read as 15.
    EXPECT_FALSE(TryParseDouble("1.5", value, NumberStyles::Float, german));
    EXPECT_EQ(ParseDouble("\u221E", NumberStyles::Float, german), std::numeric_limits<double>::infinity());
}

TEST(NumberParse, CurrencyStyleReadsTheCultureSymbol) {
    struct Case {
        const char* culture;
        const char* text;
        NumberStyles styles;
        bool ok;
        double value;  // the managed runtime's answer
    };
    // The symbol may stand on either side of the number and before or after the sign, and
    // parentheses negate: ($1,234.56) gives -1234.56. Number lacks the currency flag, so the same
    // text without parentheses fails under it. The empty culture name selects the culture whose
    // symbol is the generic currency sign.
    const Case cases[] = {
        {"en-US", "$1,234.56", NumberStyles::Currency, true, 1234.56},
        {"en-US", "-$1,234.56", NumberStyles::Currency, true, -1234.56},
        {"en-US", "($1,234.56)", NumberStyles::Currency, true, -1234.56},
        {"en-US", "$-5", NumberStyles::Currency, true, -5},
        {"en-US", " 5 $ ", NumberStyles::Currency, true, 5},
        {"en-US", "-$ 5", NumberStyles::Currency, true, -5},
        {"en-US", "$5", NumberStyles::Any, true, 5},
        {"en-US", "- $5", NumberStyles::Currency, false, 0},  // no white between a lone sign and the rest
        {"en-US", "$5$", NumberStyles::Currency, false, 0},   // one symbol only
        {"en-US", "$1,234.56", NumberStyles::Number, false, 0},
        {"en-US", "\u20AC5", NumberStyles::Currency, false, 0},  // another culture's symbol
        {"de-DE", "1.234,56 \u20AC", NumberStyles::Currency, true, 1234.56},
        {"de-DE", "-1.234,56 \u20AC", NumberStyles::Currency, true, -1234.56},
        {"vi-VN", "-1.234 \u20AB", NumberStyles::Currency, true, -1234},
        {"", "\u00A41,234.50", NumberStyles::Currency, true, 1234.5},
    };
    for (const Case& c : cases) {
        const CultureInfo& culture = *CultureInfo::Find(c.culture);
        double value = 0;
        EXPECT_EQ(TryParseDouble(c.text, value, c.styles, culture), c.ok) << c.culture << " " << c.text;
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.culture << " " << c.text;
        }
    }
    const CultureInfo& english = *CultureInfo::Find("en-US");
    EXPECT_EQ(ParseInt32("($1,234)", NumberStyles::Currency, english), -1234);
    // What "C" writes reads back.
    for (const CultureInfo* culture : CultureInfo::All()) {
        // The amount is whole because a culture may write currency without decimals, as vi-VN
        // does, and a fraction would then be lost on the way. It is negative so that each
        // culture's negative pattern is read back too.
        EXPECT_EQ(ParseDouble(ToString(-1234.0, "C", *culture), NumberStyles::Currency, *culture), -1234.0)
            << culture->Name();
    }
}

TEST(NumberParse, CurrencySeparatorsComeFirst) {
    // Only the currency fields are set. The number separators keep their defaults, which is where
    // the dot accepted in 1.5 comes from.
    NumberFormatInfo format;
    format.currencySymbol = "$";
    format.currencyDecimalSeparator = ",";
    format.currencyGroupSeparator = "'";
    const CultureInfo culture("xx-CU", "XCU", format);
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    // In the first row the apostrophe separates groups and the comma starts the decimals, giving
    // 1234.5. The second row reads the same with the symbol last.
    const Case cases[] = {
        {"$1'234,5", true, 1234.5}, {"1'234,5$", true, 1234.5},
        {"1.5", true, 1.5},     // no symbol yet: the number separators are read too
        {"1,234.5", false, 0},  // "," is the currency decimal separator, read first
        {"$1.5", false, 0},     // after a symbol, only the currency ones
    };
    for (const Case& c : cases) {
        double value = 0;
        EXPECT_EQ(TryParseDouble(c.text, value, NumberStyles::Currency, culture), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}
