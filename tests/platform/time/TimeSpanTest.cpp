/*
 * Checks TimeSpan, a signed 64-bit count of 100 ns ticks, from construction and arithmetic through
 * formatting to parsing. Most tests walk a table of cases and name the failing row in the message.
 * The parsing tests run the throwing and the Try forms on the same text, since the exception type
 * tells a bad shape from a part out of range while the Try form reports both as false. The cases
 * share no state, so the tests can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Printers.h"
#include "platform/engine/Exceptions.h"
#include "platform/time/TimeSpan.h"

using namespace platform;

namespace {

// Components are what remains after the larger units are taken out, whereas TotalMinutes is the
// whole span in one unit. For -90 minutes that gives hours -1 and minutes -30, not -2 and +30.
TEST(TimeSpanTest, ComponentsTruncateTowardZeroAndCarryTheSign) {
    struct Case {
        TimeSpan span;
        int days, hours, minutes, seconds, milliseconds;
        double totalMinutes;
    };
    // The number of arguments picks the meaning: one is ticks, three are hours, minutes and
    // seconds, four put days first, and five add milliseconds. In the first row 1,440 + 120 + 3
    // makes 1,563 minutes, and the 4.005 s left over are divided by 60.
    const Case cases[] = {
        {TimeSpan(1, 2, 3, 4, 5), 1, 2, 3, 4, 5, 1563.0 + 4.005 / 60},
        {TimeSpan(0, 59, 59), 0, 0, 59, 59, 0, 59.0 + 59.0 / 60},
        {TimeSpan(-1, -30, 0), 0, -1, -30, 0, 0, -90.0},
        {TimeSpan(0, 0, 90), 0, 0, 1, 30, 0, 1.5},  // components normalise
        {TimeSpan(48, 0, 1), 2, 0, 0, 1, 0, 2880.0 + 1.0 / 60},
        {TimeSpan(-1), 0, 0, 0, 0, 0, -1.0 / TimeSpan::TicksPerMinute},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.span.ToString());
        EXPECT_EQ(c.span.Days(), c.days);
        EXPECT_EQ(c.span.Hours(), c.hours);
        EXPECT_EQ(c.span.Minutes(), c.minutes);
        EXPECT_EQ(c.span.Seconds(), c.seconds);
        EXPECT_EQ(c.span.Milliseconds(), c.milliseconds);
        EXPECT_DOUBLE_EQ(c.span.TotalMinutes(), c.totalMinutes);
    }
    // Whole totals of whole units come out exact, so truncating them never loses one.
    EXPECT_EQ(static_cast<int>(TimeSpan::FromMinutes(60).TotalMinutes()), 60);
    EXPECT_EQ(static_cast<int>(TimeSpan(48, 0, 0).TotalHours()), 48);
    // Exact comparison is intended here, unlike the tolerant one in the table: a total slightly
    // under 2 would truncate to 1.
    EXPECT_EQ(TimeSpan(2, 0, 0, 0).TotalDays(), 2.0);
    EXPECT_EQ(TimeSpan(0, 0, 3725).TotalSeconds(), 3725.0);
    EXPECT_EQ(TimeSpan(0, 0, 0, 1, 500).TotalMilliseconds(), 1500.0);
}

TEST(TimeSpanTest, StandardTexts) {
    struct Case {
        TimeSpan span;
        const char* c;
        const char* g;
        const char* G;
    };
    // The "c" and "g" texts leave out zero days, and "g" also trims the hour's leading zero and
    // the fraction's trailing ones; "G" prints every part at full width. MinValue is one tick
    // larger in magnitude than MaxValue, so its digits end in 808 and cannot be had by negating
    // the value in a signed 64-bit integer.
    const Case cases[] = {
        {TimeSpan::Zero(), "00:00:00", "0:00:00", "0:00:00:00.0000000"},
        {TimeSpan(1, 2, 3, 4), "1.02:03:04", "1:2:03:04", "1:02:03:04.0000000"},
        {TimeSpan(0, 0, 0, 1, 500), "00:00:01.5000000", "0:00:01.5", "0:00:00:01.5000000"},
        {TimeSpan(1), "00:00:00.0000001", "0:00:00.0000001", "0:00:00:00.0000001"},
        {TimeSpan(-1, -30, 0), "-01:30:00", "-1:30:00", "-0:01:30:00.0000000"},
        {TimeSpan::MaxValue(), "10675199.02:48:05.4775807", "10675199:2:48:05.4775807",
         "10675199:02:48:05.4775807"},
        {TimeSpan::MinValue(), "-10675199.02:48:05.4775808", "-10675199:2:48:05.4775808",
         "-10675199:02:48:05.4775808"},
    };
    for (const Case& c : cases) {
        // Calling ToString without a format must match "c", because Parse reads that text back in
        // the round-trip check below.
        EXPECT_EQ(c.span.ToString(), c.c);
        EXPECT_EQ(c.span.ToString("c"), c.c);
        EXPECT_EQ(c.span.ToString("g"), c.g);
        EXPECT_EQ(c.span.ToString("G"), c.G);
    }
}

TEST(TimeSpanTest, CustomFormats) {
    const TimeSpan span(2, 3, 4, 5, 60);  // 2.03:04:05.060
    struct Case {
        const char* format;
        const char* text;
    };
    // Repeating a letter sets the minimum width, so "ddd" pads 2 to 002. A lone letter needs "%"
    // to count as a custom format. With 60 ms, "fff" prints 060, "ff" cuts it to 06, and "FFF"
    // reaches 06 by dropping the trailing zero.
    const Case cases[] = {
        {"hh\\:mm", "03:04"},       {"h\\:mm", "3:04"},    {"d\\.hh\\:mm\\:ss", "2.03:04:05"},
        {"mm\\:ss", "04:05"},       {"%d", "2"},           {"ddd", "002"},
        {"ss\\.fff", "05.060"},     {"ss\\.FFF", "05.06"}, {"ss'.'ff", "05.06"},
        {"hh'h 'mm'm'", "03h 04m"},
    };
    for (const Case& c : cases) EXPECT_EQ(span.ToString(c.format), c.text) << c.format;
    // Custom formats show magnitudes only: the sign is the caller's business.
    EXPECT_EQ(TimeSpan(-1, -2, -3).ToString("hh\\:mm\\:ss"), "01:02:03");
    // A whole-second value drops an all-optional fraction entirely.
    EXPECT_EQ(TimeSpan(0, 0, 5).ToString("ssFFF"), "05");

    // ":" is not a literal in a duration format, and letters beyond their width are errors.
    for (const char* bad : {"hh:mm", "hhh", "x", "fffffffff", "'open", "hh\\", "%"}) {
        // The list also holds an unclosed quote, a backslash with nothing to escape and a "%" with
        // no letter after it. Nine "f" ask for more digits than the seven a tick can fill.
        EXPECT_THROW(span.ToString(bad), FormatException) << bad;
    }
}

TEST(TimeSpanTest, FromDoubleRoundsToMilliseconds) {
    // Halves round away from zero on both sides, so half a millisecond becomes a whole one with
    // its sign kept, while 0.4 ms below becomes nothing.
    EXPECT_EQ(TimeSpan::FromMilliseconds(0.5).Ticks(), TimeSpan::TicksPerMillisecond);
    EXPECT_EQ(TimeSpan::FromMilliseconds(-0.5).Ticks(), -TimeSpan::TicksPerMillisecond);
    EXPECT_EQ(TimeSpan::FromSeconds(0.0004).Ticks(), 0);
    // 1.25 s is 1,250 whole milliseconds, at 10,000 ticks each.
    EXPECT_EQ(TimeSpan::FromSeconds(1.25).Ticks(), 12'500'000);
    EXPECT_EQ(TimeSpan::FromHours(1.5), TimeSpan(1, 30, 0));
    EXPECT_EQ(TimeSpan::FromDays(-0.5), TimeSpan(-12, 0, 0));

    // NaN has no place in any range and is a bad argument; infinity is merely too large and counts
    // as overflow.
    EXPECT_THROW(TimeSpan::FromSeconds(std::nan("")), ArgumentException);
    EXPECT_THROW(TimeSpan::FromDays(1e20), OverflowException);
    EXPECT_THROW(TimeSpan::FromMilliseconds(std::numeric_limits<double>::infinity()), OverflowException);
}

TEST(TimeSpanTest, OverflowIsChecked) {
    EXPECT_THROW(TimeSpan::MaxValue() + TimeSpan(1), OverflowException);
    EXPECT_THROW(TimeSpan::MinValue() - TimeSpan(1), OverflowException);
    // The range has one more negative tick than positive, so MinValue has no positive counterpart.
    // Duration fails on it for the same reason.
    EXPECT_THROW(-TimeSpan::MinValue(), OverflowException);
    EXPECT_THROW(TimeSpan::MinValue().Duration(), OverflowException);
    EXPECT_THROW(TimeSpan::MaxValue() * 2.0, OverflowException);
    // Dividing by a zero double gives infinity, which has to be caught before it is converted to
    // ticks.
    EXPECT_THROW(TimeSpan(1) / 0.0, OverflowException);
    // The constructor reports a total beyond the range, here past 10,675,199 days, as a bad
    // argument, whereas the operators report overflow.
    EXPECT_THROW(TimeSpan(11'000'000, 0, 0, 0), ArgumentOutOfRangeException);
    EXPECT_EQ(TimeSpan(-5).Duration(), TimeSpan(5));
    EXPECT_EQ(TimeSpan(0, 0, 10) * 1.5, TimeSpan(0, 0, 15));
    // Dividing a span by a span gives a plain ratio, not another span.
    EXPECT_DOUBLE_EQ(TimeSpan(0, 30, 0) / TimeSpan(1, 0, 0), 0.5);
}

TEST(TimeSpanTest, ParseAcceptsTheConstantShapes) {
    struct Case {
        const char* text;
        TimeSpan expected;
    };
    // A single number is days and two are hours and minutes. Days may be set off by a dot or a
    // colon, blanks around the text are ignored, and a leading minus covers the whole value. A
    // fraction is read by place, so ".5" is 500 ms.
    const Case cases[] = {
        {"5", TimeSpan(5, 0, 0, 0)},          {"12:30", TimeSpan(12, 30, 0)},
        {" 01:02:03 ", TimeSpan(1, 2, 3)},    {"1.02:03:04.5", TimeSpan(1, 2, 3, 4, 500)},
        {"1:02:03:04", TimeSpan(1, 2, 3, 4)}, {"-00:30", TimeSpan(0, -30, 0)},
        {"00:00:00.0000001", TimeSpan(1)},    {"10675199.02:48:05.4775807", TimeSpan::MaxValue()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TimeSpan::Parse(c.text), c.expected) << c.text;
        // Every text form reads back as itself.
        EXPECT_EQ(TimeSpan::Parse(c.expected.ToString()), c.expected);
    }
}

TEST(TimeSpanTest, ParseRejectsBadShapesAndOutOfRangeParts) {
    // Five and six numbers overrun the separators the shapes allow: a plain false, with no
    // read or pointer past the parser's arrays.
    for (const char* text :
         {"", "abc", "1:", "1::2", "1.2", "12:30:", "1:2:3:4:5", "1:2:3:4:5:6", "1.2.3.4.5", "- 1", "1,5"}) {
        EXPECT_THROW(TimeSpan::Parse(text), FormatException) << text;
        // The odd starting value shows that a failed TryParse writes zero and does not leave the
        // caller's variable as it was.
        TimeSpan result(7);
        EXPECT_FALSE(TimeSpan::TryParse(text, result)) << text;
        EXPECT_EQ(result, TimeSpan::Zero());
    }
    // These have a valid shape but a part too large: hour 24, minute or second 60, an eighth
    // fraction digit, or one day more than the range holds.
    for (const char* text : {"24:00", "00:60", "00:00:60", "00:00:00.12345678", "10675200"}) {
        EXPECT_THROW(TimeSpan::Parse(text), OverflowException) << text;
        TimeSpan result;
        EXPECT_FALSE(TimeSpan::TryParse(text, result)) << text;
    }
}

TEST(TimeSpanTest, ParseExactWithCustomFormats) {
    enum class Outcome { Ok, Format, Overflow };
    struct Case {
        const char* text;
        const char* format;
        Outcome outcome;
        TimeSpan expected;
    };
    // A single "h" takes one or two digits, while "hh" insists on two. Custom formats do not skip
    // blanks, so a trailing space is a mismatch. The range ends at 5.4775807 s past
    // 10675199.02:48, which is why second 05 passes and second 06 overflows.
    const Case cases[] = {
        {"07:30", "hh\\:mm", Outcome::Ok, TimeSpan(7, 30, 0)},
        {"7:30", "h\\:mm", Outcome::Ok, TimeSpan(7, 30, 0)},
        {"17:30", "h\\:mm", Outcome::Ok, TimeSpan(17, 30, 0)},
        {"7:30", "hh\\:mm", Outcome::Format, {}},
        {"07:30 ", "hh\\:mm", Outcome::Format, {}},
        {"3.04:05:06", "d\\.hh\\:mm\\:ss", Outcome::Ok, TimeSpan(3, 4, 5, 6)},
        {"1.02:03:04", "c", Outcome::Ok, TimeSpan(1, 2, 3, 4)},
        {"07:30", "hh:mm", Outcome::Format, {}},  // malformed format matches nothing
        // The text has the format's shape but a component out of range: an overflow, as the
        // managed runtime reports it, not a format error.
        {"24:00", "hh\\:mm", Outcome::Overflow, {}},
        {"07:60", "hh\\:mm", Outcome::Overflow, {}},
        {"00:00:60", "hh\\:mm\\:ss", Outcome::Overflow, {}},
        {"24:00", "c", Outcome::Overflow, {}},
        // Eight day digits pass the tick range; the total must not wrap into a value.
        {"99999999", "dddddddd", Outcome::Overflow, {}},
        {"10675199.02:48:06", "d\\.hh\\:mm\\:ss", Outcome::Overflow, {}},
        {"10675199.02:48:05", "d\\.hh\\:mm\\:ss", Outcome::Ok, TimeSpan(10675199, 2, 48, 5)},
        // A field named twice is refused, "f" and "F" being one field: the later reading
        // would otherwise overwrite the earlier.
        {"3.025", "s\\.s", Outcome::Format, {}},
        {"123", "dd%d", Outcome::Format, {}},
        {"12", "fF", Outcome::Format, {}},
        {"07:30:07", "hh\\:mm\\:hh", Outcome::Format, {}},
        {"3.25", "s\\.ff", Outcome::Ok, TimeSpan(0, 0, 0, 3, 250)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.format);
        TimeSpan result(7);
        EXPECT_EQ(TimeSpan::TryParseExact(c.text, c.format, result), c.outcome == Outcome::Ok);
        // Rows that fail leave the expected value empty, so this also checks that the starting 7
        // ticks were cleared.
        EXPECT_EQ(result, c.expected);
        // TryParseExact gives the same false for both failures; only the exception from ParseExact
        // separates them.
        switch (c.outcome) {
            case Outcome::Ok:
                EXPECT_EQ(TimeSpan::ParseExact(c.text, c.format), c.expected);
                break;
            case Outcome::Format:
                EXPECT_THROW(TimeSpan::ParseExact(c.text, c.format), FormatException);
                break;
            case Outcome::Overflow:
                EXPECT_THROW(TimeSpan::ParseExact(c.text, c.format), OverflowException);
                break;
        }
    }
}

TEST(TimeSpanTest, ThreeNumbersThatDoNotFitAsATimeReadAsDaysHoursMinutes) {
    struct Case {
        const char* text;
        TimeSpan expected;
    };
    // The time reading is tried first and wins if it fits. In "24:00:00" hour 24 does not, so the
    // numbers shift up one unit to 24 days, 0 hours, 0 minutes; "25:23:59" likewise becomes 25
    // days, 23 hours, 59 minutes.
    const Case cases[] = {
        {"24:00:00", TimeSpan(24, 0, 0, 0)},
        {"-24:00:00", TimeSpan(-24, 0, 0, 0)},
        {" 25:23:59 ", TimeSpan(25, 23, 59, 0)},
        {"10675199:02:48", TimeSpan(10675199, 2, 48, 0)},
        {"23:59:59", TimeSpan(23, 59, 59)},  // fits as a time: stays one
        {"1:02:03", TimeSpan(1, 2, 3)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TimeSpan::Parse(c.text), c.expected) << c.text;
        // The general format must agree with Parse on every row, including the one with blanks
        // around it.
        EXPECT_EQ(TimeSpan::ParseExact(c.text, "g"), c.expected) << c.text;
    }
    // Neither reading fits, or the shape has no day reading: still an overflow.
    for (const char* text : {"24:24:00", "24:00:60", "10675200:00:00", "24:00:00.5", "24:00"}) {
        EXPECT_THROW(TimeSpan::Parse(text), OverflowException) << text;
        TimeSpan result(7);
        EXPECT_FALSE(TimeSpan::TryParse(text, result)) << text;
        EXPECT_EQ(result, TimeSpan::Zero());
    }
    // The constant format has no day reading with a colon.
    EXPECT_THROW(TimeSpan::ParseExact("24:00:00", "c"), OverflowException);
}

// A fraction of eight digits or more: the constant formats read seven and refuse the rest as a
// format error; the general format and the lenient read count it a component too long. A
// component out of range still overflows first in every format.
TEST(TimeSpanTest, AFractionTooLongIsAFormatErrorForTheConstantFormatsAndAnOverflowForG) {
    enum class Outcome { Format, Overflow };
    struct Case {
        const char* text;
        const char* format;
        Outcome outcome;
    };
    // The last two rows break both rules at once, and the range error must win: hour 24 or day
    // 10,675,200 is reported before the long fraction.
    const Case cases[] = {
        {"00:00:00.12345678", "c", Outcome::Format},     {"00:00:00.12345678", "t", Outcome::Format},
        {"00:00:00.12345678", "T", Outcome::Format},     {"1.00:00:00.000000001", "c", Outcome::Format},
        {"00:00:00.12345678", "g", Outcome::Overflow},   {"1:00:00:00.12345678", "g", Outcome::Overflow},
        {"24:00:00.12345678", "c", Outcome::Overflow},   {"10675200.00:00:00.12345678", "T", Outcome::Overflow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.format);
        TimeSpan result(7);
        EXPECT_FALSE(TimeSpan::TryParseExact(c.text, c.format, result));
        EXPECT_EQ(result, TimeSpan::Zero());
        if (c.outcome == Outcome::Format) {
            EXPECT_THROW(TimeSpan::ParseExact(c.text, c.format), FormatException);
        } else {
            EXPECT_THROW(TimeSpan::ParseExact(c.text, c.format), OverflowException);
        }
    }
    // Seven digits are the most the constant format reads, and they map straight to ticks:
    // 0.1234567 s is 1,234,567.
    EXPECT_EQ(TimeSpan::ParseExact("00:00:00.1234567", "c"), TimeSpan(1234567));
}

TEST(TimeSpanTest, TotalMillisecondsIsClampedToTheWholeMillisecondsOfTheRange) {
    struct Case {
        TimeSpan span;
        double milliseconds;
    };
    // MaxValue divided by 10,000 is 922,337,203,685,477.5807, so without the clamp the result
    // would pass the last whole millisecond. The third row lies below MaxValue but still above
    // that limit, so it is clamped too. Inside the range fractions survive, as -0.0001 for one
    // negative tick shows.
    const Case cases[] = {
        {TimeSpan::MaxValue(), 922337203685477.0},
        {TimeSpan::MinValue(), -922337203685477.0},
        {TimeSpan(9'223'372'036'854'775'000), 922337203685477.0},
        {TimeSpan(0, 0, 0, 1, 500), 1500.0},
        {TimeSpan(-1), -0.0001},
    };
    for (const Case& c : cases) EXPECT_EQ(c.span.TotalMilliseconds(), c.milliseconds) << c.span.ToString();
}

}  // namespace
