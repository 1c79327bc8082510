// Texts of DateTime and DateTimeOffset: the "o" round trip, custom formats and exact parses.
#include <gtest/gtest.h>

#include "Printers.h"
#include "platform/engine/Exceptions.h"
#include "platform/time/DateTime.h"
#include "platform/time/DateTimeOffset.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeZoneInfo.h"

using namespace platform;

namespace {

// A fixed zone and a fixed device clock for every case.
class DateTimeTextTest : public ::testing::Test {
  protected:
    // 06:00 UTC is 13:00 on Sunday 9 March 2025 in the fixture's zone. Texts without a date take
    // their day from this clock, so expected values below depend on it.
    void SetUp() override { DeviceClock::SetUtcNow(DateTime(2025, 3, 9, 6, 0, 0, DateTimeKind::Utc)); }
    // A test may move the clock in its body; SetUp sets it again before the next one, and this
    // reset keeps the fixed time from reaching tests outside the fixture.
    void TearDown() override { DeviceClock::Reset(); }
    // As a member, the zone is in place before SetUp runs and is released after TearDown. Tests
    // that need another zone nest a second ScopedLocalTimeZone in a block or for the rest of their
    // body.
    ScopedLocalTimeZone zone_{Hours(7)};
};

// The "o" text writes all seven fraction digits, even when they are zero, and shows the kind in
// its ending: nothing for unspecified, "Z" for UTC, the zone's offset for local. That ending is
// what lets a parse restore the kind.
TEST_F(DateTimeTextTest, RoundTripTextHasSevenFractionDigitsAndTheKind) {
    const DateTime clock = DateTime(2025, 3, 9, 13, 5, 7).AddTicks(1234567);
    struct Case {
        DateTime value;
        const char* text;
    };
    const Case cases[] = {
        {DateTime::MinValue(), "0001-01-01T00:00:00.0000000"},
        {DateTime::MaxValue(), "9999-12-31T23:59:59.9999999"},
        {clock, "2025-03-09T13:05:07.1234567"},
        {DateTime::SpecifyKind(clock, DateTimeKind::Utc), "2025-03-09T13:05:07.1234567Z"},
        {DateTime::SpecifyKind(clock, DateTimeKind::Local), "2025-03-09T13:05:07.1234567+07:00"},
        {DateTime(2025, 3, 9, 0, 0, 0, DateTimeKind::Utc).AddTicks(1), "2025-03-09T00:00:00.0000001Z"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value.ToString("o"), c.text);
        EXPECT_EQ(c.value.ToString("O"), c.text);
        // Each text is read back by both routes. The kind needs its own check because equality
        // ignores it, and ParseExact needs RoundtripKind because otherwise a "Z" text would come
        // back as local time.
        const DateTime back = DateTime::ParseRoundTrip(c.text);
        EXPECT_EQ(back, c.value) << c.text;
        EXPECT_EQ(back.Kind(), c.value.Kind()) << c.text;
        EXPECT_EQ(DateTime::ParseExact(c.text, "o", DateTimeStyles::RoundtripKind).Kind(), c.value.Kind())
            << c.text;
    }
    {
        // West of UTC the one sign covers hours and minutes together: minus 3 h 30 min is written
        // "-03:30".
        ScopedLocalTimeZone west(-(Hours(3) + Minutes(30)));
        EXPECT_EQ(DateTime::SpecifyKind(clock, DateTimeKind::Local).ToString("o"),
                  "2025-03-09T13:05:07.1234567-03:30");
    }
}

TEST_F(DateTimeTextTest, StoredRoundTripTextsKeepTheirInstantAcrossAZoneChange) {
    // Written at UTC+7, read after the device moved to UTC+2.
    const std::string localText = DateTime(2025, 6, 1, 10, 0, 0, DateTimeKind::Local).ToString("o");
    // 03:00 UTC is the same instant as 10:00 at UTC+7, so this text and the local one above must
    // still agree after the move.
    const std::string utcText = DateTime(2025, 6, 1, 3, 0, 0, DateTimeKind::Utc).ToString("o");
    const std::string plainText = DateTime(2025, 6, 1, 10, 0, 0).ToString("o");
    EXPECT_EQ(localText, "2025-06-01T10:00:00.0000000+07:00");

    // From here on the local zone is UTC+2. The three texts were written before, so what they
    // carry themselves is all that links them to the old zone.
    ScopedLocalTimeZone moved(Hours(2));
    const DateTime local = DateTime::ParseRoundTrip(localText);
    // The "+07:00" in the text fixes the instant at 03:00 UTC, and the new zone shows that as
    // 05:00. The reading changes; the instant does not.
    EXPECT_EQ(local, DateTime(2025, 6, 1, 5, 0, 0));
    EXPECT_EQ(local.Kind(), DateTimeKind::Local);
    EXPECT_EQ(local.ToString("o"), "2025-06-01T05:00:00.0000000+02:00");
    EXPECT_EQ(local.ToUniversalTime(), DateTime(2025, 6, 1, 3, 0, 0));

    const DateTime utc = DateTime::ParseRoundTrip(utcText);
    EXPECT_EQ(utc, DateTime(2025, 6, 1, 3, 0, 0));
    EXPECT_EQ(utc.Kind(), DateTimeKind::Utc);

    // No zone in the text: the clock reading stays as it was.
    const DateTime plain = DateTime::ParseRoundTrip(plainText);
    EXPECT_EQ(plain, DateTime(2025, 6, 1, 10, 0, 0));
    EXPECT_EQ(plain.Kind(), DateTimeKind::Unspecified);

    // Without the round-trip style a "Z" text is shown in local time.
    const DateTime parsed = DateTime::Parse(utcText);
    EXPECT_EQ(parsed, DateTime(2025, 6, 1, 5, 0, 0));
    EXPECT_EQ(parsed.Kind(), DateTimeKind::Local);
}

// The texts fail for different reasons: no content, no date, a day February lacks, hour 24, an
// offset of 15 hours, and an unknown zone letter at the end.
TEST_F(DateTimeTextTest, RoundTripParseRejectsBrokenTexts) {
    for (const char* text : {"", "garbage", "2025-02-30T00:00:00.0000000", "2025-03-09T24:00:00.0000000Z",
                             "2025-03-09T13:05:07.1234567+15:00", "2025-03-09T13:05:07.1234567Q"}) {
        EXPECT_THROW(DateTime::ParseRoundTrip(text), FormatException) << text;
        // Starting from MaxValue proves that a failed parse overwrites its output with MinValue; a
        // value left untouched would show up in the last check.
        DateTime result = DateTime::MaxValue();
        EXPECT_FALSE(DateTime::TryParseRoundTrip(text, result)) << text;
        EXPECT_EQ(result, DateTime::MinValue());
    }
}

TEST_F(DateTimeTextTest, CustomFormats) {
    // The 40 ms tell the two fraction letters apart: "fff" writes 040, while "FFF" drops trailing
    // zeros and writes 04.
    const DateTime value(2025, 3, 9, 13, 5, 7, 40);  // a Sunday
    const DateTime utc = DateTime::SpecifyKind(value, DateTimeKind::Utc);
    const DateTime local = DateTime::SpecifyKind(value, DateTimeKind::Local);
    struct Case {
        DateTime value;
        const char* format;
        const char* text;
    };
    // The number of letters sets the least width: "M/d" gives 3/9, "MM/dd" gives 03/09 and "yyyyy"
    // pads to 02025, while "yy" keeps the last two digits. With no fraction left, "FFF" drops the
    // point before it too. On the 12-hour clock midnight is 12, not 0. A format of one letter
    // names a standard format, so "d" gives the full date, and "%d" is the way to ask for the day
    // number alone.
    const Case cases[] = {
        {value, "yyyyMMdd", "20250309"},
        {value, "yyyy-MM-dd", "2025-03-09"},
        {value, "yyyy-MM-dd HH:mm:ss", "2025-03-09 13:05:07"},
        {value, "dd/MM/yyyy HH:mm:ss", "09/03/2025 13:05:07"},
        {value, "dd/MM/yyyy", "09/03/2025"},
        {value, "HH:mm:ss", "13:05:07"},
        {value, "M/d/yyyy", "3/9/2025"},
        {value, "MM/dd/yyyy", "03/09/2025"},
        {value, "yyyy/MM/dd", "2025/03/09"},
        {value, "MM-dd HH:mm", "03-09 13:05"},
        {value, "yyyy-MM-dd_HH-mm-ss", "2025-03-09_13-05-07"},
        {value, "ddd dd/MM HH:mm:ss", "Sun 09/03 13:05:07"},
        {value, "dddd, MMMM d", "Sunday, March 9"},
        {value, "MMM yy", "Mar 25"},
        {DateTime(2005, 1, 2), "y/M/d", "5/1/2"},
        {value, "hh:mm tt", "01:05 PM"},
        {DateTime(2025, 3, 9, 0, 5, 0), "h:mm t", "12:05 A"},
        {value, "HH:mm:ss.fff", "13:05:07.040"},
        {value, "HH:mm:ss.FFF", "13:05:07.04"},
        {DateTime(2025, 3, 9, 13, 5, 7), "HH:mm:ss.FFF", "13:05:07"},
        {utc, "yyyy-MM-dd HH:mm:ss.fff 'UTC'", "2025-03-09 13:05:07.040 UTC"},
        {utc, "yyyy-MM-dd HH:mm:ss zzz", "2025-03-09 13:05:07 +00:00"},
        {local, "yyyy-MM-dd HH:mm:ss zzz", "2025-03-09 13:05:07 +07:00"},
        {value, "HH:mm:ss zzz", "13:05:07 +07:00"},  // unspecified shows the local offset
        {local, "z|zz", "+7|+07"},
        {utc, "HH:mmK", "13:05Z"},
        {value, "HH:mmK", "13:05"},
        {value, "%d", "9"},
        {value, "\\d\\a\\y d", "day 9"},
        {value, "\"at\" HH", "at 13"},
        {value, "gg yyyyy", "A.D. 02025"},
        // Standard one-letter formats.
        {value, "d", "03/09/2025"},
        {value, "G", "03/09/2025 13:05:07"},
        {value, "s", "2025-03-09T13:05:07"},
        {value, "t", "13:05"},
        {value, "T", "13:05:07"},
        {value, "u", "2025-03-09 13:05:07Z"},
        {value, "r", "Sun, 09 Mar 2025 13:05:07 GMT"},
        {value, "D", "Sunday, 09 March 2025"},
        {value, "m", "March 09"},
        {value, "y", "2025 March"},
        {local, "U", "Sunday, 09 March 2025 06:05:07"},
    };
    // Among the standard formats, "u" and "r" add "Z" or "GMT" to the reading as it stands, even
    // for an unspecified value. "U" does convert: local 13:05:07 at UTC+7 becomes 06:05:07.
    for (const Case& c : cases) EXPECT_EQ(c.value.ToString(c.format), c.text) << c.format;
    // Without a format the text is that of "G".
    EXPECT_EQ(value.ToString(), "03/09/2025 13:05:07");
    EXPECT_EQ(DateTime::MinValue().ToString(), "01/01/0001 00:00:00");
    EXPECT_EQ(DateTime::MaxValue().ToString("yyyy-MM-dd HH:mm:ss.fffffff"), "9999-12-31 23:59:59.9999999");

    // In order: an unknown standard letter, eight fraction digits where seven is the most, a quote
    // left open, a backslash with nothing to escape, and "%" with no format letter after it.
    for (const char* bad : {"x", "ffffffff", "'open", "HH\\", "%", "%%"}) {
        EXPECT_THROW(value.ToString(bad), FormatException) << bad;
    }
}

TEST_F(DateTimeTextTest, ExactParsesOfTheGameFormats) {
    struct Case {
        const char* text;
        const char* format;
        DateTime expected;
    };
    // A single letter such as "M" or "d" reads one digit or two, so "M/d/yyyy" takes both 3/9/2025
    // and 12/25/2025. The AM/PM mark is read in either case, and 12:05 am is five past midnight.
    // Two-digit years fall into different centuries: 25 is 2025 but 75 is 1975. Rows without a
    // date expect 9 March 2025, the day of the fixture's clock.
    const Case cases[] = {
        {"20250309", "yyyyMMdd", DateTime(2025, 3, 9)},
        {"2025-03-09", "yyyy-MM-dd", DateTime(2025, 3, 9)},
        {"2025-03-09 13:05:07", "yyyy-MM-dd HH:mm:ss", DateTime(2025, 3, 9, 13, 5, 7)},
        {"31/12/2025 23:59:59", "dd/MM/yyyy HH:mm:ss", DateTime(2025, 12, 31, 23, 59, 59)},
        {"3/9/2025", "M/d/yyyy", DateTime(2025, 3, 9)},
        {"12/25/2025", "M/d/yyyy", DateTime(2025, 12, 25)},
        {"29/02/2024", "dd/MM/yyyy", DateTime(2024, 2, 29)},
        {"01:05 PM", "hh:mm tt", DateTime(2025, 3, 9, 13, 5, 0)},
        {"12:05 am", "hh:mm tt", DateTime(2025, 3, 9, 0, 5, 0)},
        {"Sun 09/03/2025", "ddd dd/MM/yyyy", DateTime(2025, 3, 9)},
        {"09 March 2025", "dd MMMM yyyy", DateTime(2025, 3, 9)},
        {"13:05:07.04", "HH:mm:ss.FFF", DateTime(2025, 3, 9, 13, 5, 7, 40)},
        {"13:05:07", "HH:mm:ss.FFF", DateTime(2025, 3, 9, 13, 5, 7)},  // ".F" is optional
        {"25-1-2", "yy-M-d", DateTime(2025, 1, 2)},
        {"75-1-2", "yy-M-d", DateTime(1975, 1, 2)},
        {"2025-03-09T13:05:07", "s", DateTime(2025, 3, 9, 13, 5, 7)},
    };
    for (const Case& c : cases) {
        DateTime result;
        // ASSERT stops the test here, since the checks below would mean nothing for a text that
        // was not read.
        ASSERT_TRUE(DateTime::TryParseExact(c.text, c.format, DateTimeStyles::None, result)) << c.text;
        EXPECT_EQ(result, c.expected) << c.text;
        // With no zone in the text and no style to assume one, the kind stays unspecified.
        EXPECT_EQ(result.Kind(), DateTimeKind::Unspecified) << c.text;
        EXPECT_EQ(DateTime::ParseExact(c.text, c.format), c.expected) << c.text;
    }
    // A time alone takes today's local date from the device clock (13:00 at UTC+7).
    EXPECT_EQ(DateTime::ParseExact("10:20:30", "HH:mm:ss"), DateTime(2025, 3, 9, 10, 20, 30));
    // 20:00 UTC is 03:00 on 10 March at UTC+7. The default date must follow the local day, so a
    // parse that took the UTC date would still give the 9th.
    DeviceClock::SetUtcNow(DateTime(2025, 3, 9, 20, 0, 0, DateTimeKind::Utc));
    EXPECT_EQ(DateTime::ParseExact("10:20:30", "HH:mm:ss"), DateTime(2025, 3, 10, 10, 20, 30));
    // With this style the missing date becomes 1 January of year 1, so the result no longer
    // depends on the clock.
    EXPECT_EQ(DateTime::ParseExact("10:20:30", "HH:mm:ss", DateTimeStyles::NoCurrentDateDefault),
              DateTime(1, 1, 1, 10, 20, 30));
}

TEST_F(DateTimeTextTest, ExactParsesRefuseTextsThatDoNotMatch) {
    struct Case {
        const char* text;
        const char* format;
    };
    // Beyond the reasons noted in the rows: "yyyy" needs four digits, so a year of 25 is refused;
    // "hh" takes 12-hour values, so 13 fails even with PM; a weekday name must fit the date; and
    // the text must end where the format does, so one digit too few or too many is a failure.
    const Case cases[] = {
        {"1/2/2025", "dd/MM/yyyy"},  // two-digit fields need two digits
        {"2025-3-09", "yyyy-MM-dd"},
        {"25-03-09", "yyyy-MM-dd"},
        {"3/9/25", "M/d/yyyy"},
        {"2025-02-30", "yyyy-MM-dd"},  // not a calendar day
        {"2023-02-29", "yyyy-MM-dd"},
        {"2025-13-01", "yyyy-MM-dd"},
        {"25:00:00", "HH:mm:ss"},
        {"12:60:00", "HH:mm:ss"},
        {"13:05 PM", "hh:mm tt"},
        {"13:05 AM", "HH:mm tt"},   // the designator contradicts the hour
        {"20250309 ", "yyyyMMdd"},  // no white space unless allowed
        {" 20250309", "yyyyMMdd"},
        {"2025030", "yyyyMMdd"},
        {"202503091", "yyyyMMdd"},
        {"2025-03-09T13:05:07", "yyyy-MM-dd HH:mm:ss"},
        {"Mon 09/03/2025", "ddd dd/MM/yyyy"},  // 9 March 2025 is a Sunday
        {"", "yyyy-MM-dd"},
        {"abc", "yyyy-MM-dd"},
        {"2025-03-09", ""},  // empty and malformed formats match nothing
        {"2025-03-09", "yyyy-MM-dd'"},
        {"2025-03-09", "q"},
    };
    for (const Case& c : cases) {
        DateTime result = DateTime::MaxValue();
        EXPECT_FALSE(DateTime::TryParseExact(c.text, c.format, DateTimeStyles::None, result))
            << c.text << " / " << c.format;
        EXPECT_EQ(result, DateTime::MinValue());
        // The throwing form must refuse what the Try form refuses, malformed formats included, and
        // it reports them as FormatException too.
        EXPECT_THROW(DateTime::ParseExact(c.text, c.format), FormatException) << c.text;
    }
    DateTime result;
    // The style lifts just the white space rule: the same digits were refused above with a blank
    // on either side.
    EXPECT_TRUE(DateTime::TryParseExact(" 20250309 ", "yyyyMMdd", DateTimeStyles::AllowWhiteSpaces, result));
    EXPECT_EQ(result, DateTime(2025, 3, 9));
}

TEST_F(DateTimeTextTest, FirstMatchingFormatWins) {
    // An initializer_list refers to its array and does not own a copy. Being named here, it keeps
    // that array alive to the end of the test, where the last check uses it again.
    const std::initializer_list<std::string_view> formats = {"M/d/yyyy", "MM/dd/yyyy", "yyyy-MM-dd",
                                                             "yyyy/MM/dd"};
    struct Case {
        const char* text;
        bool ok;
        DateTime expected;
    };
    // "07/04/2026" already matches "M/d/yyyy", since single letters accept two digits. It is read
    // month first, as 4 July. "2026-7-4" fails because "MM" and "dd" demand two digits and no
    // other format has dashes.
    const Case cases[] = {
        {"7/4/2026", true, DateTime(2026, 7, 4)},
        {"07/04/2026", true, DateTime(2026, 7, 4)},
        {"2026-07-04", true, DateTime(2026, 7, 4)},
        {"2026/07/04", true, DateTime(2026, 7, 4)},
        {"04.07.2026", false, {}},
        {"2026-7-4", false, {}},
    };
    for (const Case& c : cases) {
        DateTime result;
        EXPECT_EQ(DateTime::TryParseExact(c.text, formats, DateTimeStyles::None, result), c.ok) << c.text;
        // Refused rows are compared as well: their {} is a default DateTime, which equals the
        // value a failed parse leaves behind.
        EXPECT_EQ(result, c.expected) << c.text;
    }
    EXPECT_THROW(DateTime::ParseExact("nope", formats), FormatException);
}

// The text names no zone, so the styles decide in two steps: an Assume flag says which zone the
// reading belongs to, and AdjustToUniversal says that the result should be UTC. With
// AssumeUniversal alone, 23:59:59 UTC is shown at UTC+7 as 06:59:59 on the next day, and the year
// changes with it.
TEST_F(DateTimeTextTest, StylesDecideKindAndConversion) {
    const char* text = "31/12/2025 23:59:59";
    const char* format = "dd/MM/yyyy HH:mm:ss";
    const DateTime clock(2025, 12, 31, 23, 59, 59);
    struct Case {
        DateTimeStyles styles;
        DateTime expected;
        DateTimeKind kind;
    };
    const Case cases[] = {
        {DateTimeStyles::None, clock, DateTimeKind::Unspecified},
        {DateTimeStyles::AssumeLocal, clock, DateTimeKind::Local},
        // Taken as local at UTC+7 and returned in UTC: 16:59:59.
        {DateTimeStyles::AssumeLocal | DateTimeStyles::AdjustToUniversal, DateTime(2025, 12, 31, 16, 59, 59),
         DateTimeKind::Utc},
        {DateTimeStyles::AssumeUniversal | DateTimeStyles::AdjustToUniversal, clock, DateTimeKind::Utc},
        // Taken as UTC and, without the adjust flag, shown in local time.
        {DateTimeStyles::AssumeUniversal, DateTime(2026, 1, 1, 6, 59, 59), DateTimeKind::Local},
    };
    for (const Case& c : cases) {
        const DateTime result = DateTime::ParseExact(text, format, c.styles);
        EXPECT_EQ(result, c.expected) << static_cast<int>(c.styles);
        EXPECT_EQ(result.Kind(), c.kind) << static_cast<int>(c.styles);
    }
    // The same instant formatted back in local time gives the inputs again.
    const DateTime utc =
        DateTime::ParseExact(text, format, DateTimeStyles::AssumeLocal | DateTimeStyles::AdjustToUniversal);
    // 16:59:59 UTC plus seven hours is 23:59:59 again, on the same date as the input.
    EXPECT_EQ(utc.ToLocalTime().ToString("dd/MM/yyyy"), "31/12/2025");
    EXPECT_EQ(utc.ToLocalTime().ToString("HH:mm:ss"), "23:59:59");

    // Styles that contradict each other are a mistake of the caller and not of the text, so they
    // raise ArgumentException in place of FormatException.
    EXPECT_THROW(
        DateTime::ParseExact(text, format, DateTimeStyles::AssumeLocal | DateTimeStyles::AssumeUniversal),
        ArgumentException);
    EXPECT_THROW(DateTime::Parse(text, DateTimeStyles::RoundtripKind | DateTimeStyles::AdjustToUniversal),
                 ArgumentException);
}

TEST_F(DateTimeTextTest, LenientParseReadsCommonShapes) {
    struct Case {
        const char* text;
        DateTime expected;
        DateTimeKind kind;
    };
    // Slash dates are read month first: 3/9/2025 is 9 March. A text with "Z", an offset or "GMT"
    // is converted to local time: 13:05:07+02:00 is 11:05:07 UTC and so 18:05:07 at UTC+7. A text
    // without a zone keeps its reading and stays unspecified, and a time alone takes the local day
    // of the fixture's clock.
    const Case cases[] = {
        {"2025-03-09", DateTime(2025, 3, 9), DateTimeKind::Unspecified},
        {"2025-03-09 13:05:07", DateTime(2025, 3, 9, 13, 5, 7), DateTimeKind::Unspecified},
        {"2025-03-09T13:05:07.5", DateTime(2025, 3, 9, 13, 5, 7, 500), DateTimeKind::Unspecified},
        {"  2025-03-09T13:05  ", DateTime(2025, 3, 9, 13, 5, 0), DateTimeKind::Unspecified},
        {"2025-03-09T06:05:07Z", DateTime(2025, 3, 9, 13, 5, 7), DateTimeKind::Local},
        {"2025-03-09T13:05:07+02:00", DateTime(2025, 3, 9, 18, 5, 7), DateTimeKind::Local},
        {"03/09/2025 13:05:07", DateTime(2025, 3, 9, 13, 5, 7), DateTimeKind::Unspecified},
        {"3/9/2025 1:05:07 PM", DateTime(2025, 3, 9, 13, 5, 7), DateTimeKind::Unspecified},
        {"3/9/2025", DateTime(2025, 3, 9), DateTimeKind::Unspecified},
        {"Sun, 09 Mar 2025 06:05:07 GMT", DateTime(2025, 3, 9, 13, 5, 7), DateTimeKind::Local},
        {"13:05", DateTime(2025, 3, 9, 13, 5, 0), DateTimeKind::Unspecified},
    };
    for (const Case& c : cases) {
        DateTime result;
        ASSERT_TRUE(DateTime::TryParse(c.text, result)) << c.text;
        EXPECT_EQ(result, c.expected) << c.text;
        EXPECT_EQ(result.Kind(), c.kind) << c.text;
    }
    // Blank texts are refused, not read as the current day. So are impossible dates, and an offset
    // of 25 hours after an otherwise good reading.
    for (const char* text :
         {"", "   ", "not a date", "2025-02-30", "32/01/2025", "2025-03-09T13:05:07+25:00"}) {
        DateTime result;
        EXPECT_FALSE(DateTime::TryParse(text, result)) << text;
        EXPECT_THROW(DateTime::Parse(text), FormatException) << text;
    }
}

TEST_F(DateTimeTextTest, OffsetValuesFormatAndParseWithTheirOffset) {
    const DateTimeOffset value(2025, 3, 9, 13, 5, 7, Hours(7));
    EXPECT_EQ(value.ToString("o"), "2025-03-09T13:05:07.0000000+07:00");
    EXPECT_EQ(value.ToString(), "03/09/2025 13:05:07 +07:00");
    EXPECT_EQ(value.ToString("yyyy-MM-dd HH:mm:ss zzz"), "2025-03-09 13:05:07 +07:00");
    // For an offset value "u" and "r" convert to UTC first: 13:05:07 at +07:00 is written as
    // 06:05:07. A plain DateTime keeps its reading in these formats, so the two types give
    // different texts for the same clock time.
    EXPECT_EQ(value.ToString("u"), "2025-03-09 06:05:07Z");
    EXPECT_EQ(value.ToString("r"), "Sun, 09 Mar 2025 06:05:07 GMT");
    // An offset of -150 minutes splits into -02:30, with one sign for both parts.
    EXPECT_EQ(DateTimeOffset(2025, 3, 9, 13, 5, 7, -Minutes(150)).ToString("o"),
              "2025-03-09T13:05:07.0000000-02:30");
    EXPECT_EQ(DateTimeOffset::MinValue().ToString("o"), "0001-01-01T00:00:00.0000000+00:00");
    EXPECT_EQ(DateTimeOffset::MaxValue().ToString("o"), "9999-12-31T23:59:59.9999999+00:00");

    struct Case {
        const char* text;
        int64_t utcTicks;
        TimeSpan offset;
    };
    const int64_t instant = DateTime(2025, 3, 9, 6, 5, 7).Ticks();
    // Four of the rows name one instant in different ways: 13:05:07 at +7, 08:05:07 at +2,
    // 06:05:07 UTC, and a bare reading that takes the local offset. The colon in an offset may be
    // missing. The row with .123 lies 123 ms later, which is 1'230'000 ticks.
    const Case cases[] = {
        {"2025-03-09T13:05:07.0000000+07:00", instant, Hours(7)},
        {"2025-03-09T06:05:07Z", instant, TimeSpan()},
        {"2025-03-09T06:05:07.123Z", instant + 1'230'000, TimeSpan()},
        {"2025-03-09T08:05:07+0200", instant, Hours(2)},
        {"2025-03-09 13:05:07", instant, Hours(7)},  // no offset: the local one
    };
    for (const Case& c : cases) {
        const DateTimeOffset parsed = DateTimeOffset::Parse(c.text);
        // Instant and offset are checked apart, because equality of offset values compares the
        // instant and would miss a wrong offset.
        EXPECT_EQ(parsed.UtcTicks(), c.utcTicks) << c.text;
        EXPECT_EQ(parsed.Offset(), c.offset) << c.text;
    }
    // EqualsExact is needed for the same reason: it also demands that the +07:00 survived the
    // round trip.
    EXPECT_TRUE(DateTimeOffset::ParseExact(value.ToString("o"), "o").EqualsExact(value));
    // With AssumeUniversal a bare reading gets offset zero in place of the local +07:00.
    EXPECT_EQ(DateTimeOffset::Parse("2025-03-09 06:05:07", DateTimeStyles::AssumeUniversal).Offset(),
              TimeSpan());
    // The result is moved to offset zero while its instant stays the same: 13:05:07+07:00 becomes
    // 06:05:07 UTC.
    const DateTimeOffset adjusted =
        DateTimeOffset::Parse("2025-03-09T13:05:07+07:00", DateTimeStyles::AdjustToUniversal);
    EXPECT_EQ(adjusted.Offset(), TimeSpan());
    EXPECT_EQ(adjusted.UtcTicks(), instant);
    DateTimeOffset result;
    EXPECT_FALSE(DateTimeOffset::TryParse("2025-03-09T13:05:07+15:00", result));
    // "yy" reads two digits, "20", and the "25" left over makes the match fail.
    EXPECT_FALSE(DateTimeOffset::TryParseExact("09/03/2025", "dd/MM/yy", DateTimeStyles::None, result));
    EXPECT_THROW(DateTimeOffset::Parse("never"), FormatException);
    // DateTime accepts this style, but for an offset value it is an argument error, even though
    // this text does contain a date.
    EXPECT_THROW(DateTimeOffset::Parse("2025-03-09", DateTimeStyles::NoCurrentDateDefault),
                 ArgumentException);
}

// Two offset values are equal when they name the same instant, whatever their offsets; EqualsExact
// compares the offset too. Order, difference and Unix time likewise use the instant, so 13:00 at
// +7 counts as 06:00 UTC.
TEST_F(DateTimeTextTest, OffsetValuesCompareByInstant) {
    const DateTimeOffset east(2025, 3, 9, 13, 0, 0, Hours(7));
    const DateTimeOffset utc(2025, 3, 9, 6, 0, 0, TimeSpan());
    EXPECT_EQ(east, utc);
    EXPECT_FALSE(east.EqualsExact(utc));
    EXPECT_LT(utc, east.AddSeconds(1));
    EXPECT_EQ(east - utc.AddHours(-1), Hours(1));
    EXPECT_EQ(east.ToUnixTimeSeconds(), 1'741'500'000);
    EXPECT_EQ(east.ToUnixTimeMilliseconds(), 1'741'500'000'000);
    EXPECT_EQ(DateTimeOffset::FromUnixTimeSeconds(1'741'500'000), utc);
    EXPECT_EQ(DateTimeOffset::FromUnixTimeSeconds(1'741'500'000).Offset(), TimeSpan());
    EXPECT_EQ(east.UtcDateTime(), DateTime(2025, 3, 9, 6, 0, 0));
    EXPECT_EQ(east.UtcDateTime().Kind(), DateTimeKind::Utc);
    // DateTime() returns the bare reading, which belongs to no known zone once the offset is gone,
    // so its kind is unspecified. UtcDateTime() and LocalDateTime() carry the kind they convert
    // to.
    EXPECT_EQ(east.DateTime().Kind(), DateTimeKind::Unspecified);
    // 06:00 UTC is 01:00 at UTC-5; ToOffset changes the reading and keeps the instant.
    EXPECT_EQ(east.ToOffset(Hours(-5)).Hour(), 1);
    EXPECT_EQ(utc.ToLocalTime().Offset(), Hours(7));
    EXPECT_EQ(utc.ToLocalTime().LocalDateTime().Kind(), DateTimeKind::Local);
    // Adding months clamps to the month end as DateTime does: 31 January 2025 goes to 28 February.
    EXPECT_EQ(DateTimeOffset(2025, 1, 31, 0, 0, 0, Hours(7)).AddMonths(1).Day(), 28);
    // Now() takes its offset from the fixture's zone, and UtcNow() its instant from the fixture's
    // clock.
    EXPECT_EQ(DateTimeOffset::Now().Offset(), Hours(7));
    EXPECT_EQ(DateTimeOffset::UtcNow().UtcDateTime(), DateTime(2025, 3, 9, 6, 0, 0));
}

TEST_F(DateTimeTextTest, OffsetConstructionChecksItsParts) {
    // From a DateTime: UTC takes zero, local and unspecified the local offset.
    EXPECT_EQ(DateTimeOffset(DateTime(2025, 3, 9, 0, 0, 0, DateTimeKind::Utc)).Offset(), TimeSpan());
    EXPECT_EQ(DateTimeOffset(DateTime(2025, 3, 9, 0, 0, 0, DateTimeKind::Local)).Offset(), Hours(7));
    EXPECT_EQ(DateTimeOffset(DateTime(2025, 3, 9)).Offset(), Hours(7));
    // MinValue east of UTC lies before the first instant.
    EXPECT_THROW(DateTimeOffset{DateTime::MinValue()}, ArgumentOutOfRangeException);
    // The range check covers the instant as well as the reading: the last tick at UTC-1 would be
    // an hour past the end in UTC.
    EXPECT_THROW(DateTimeOffset(DateTime::MaxValue(), -Hours(1)), ArgumentOutOfRangeException);
    // An explicit offset must agree with the kind. A UTC value accepts zero, and a local value the
    // zone's own offset, here +7, so one hour is wrong for both. An unspecified value makes no
    // such claim.
    EXPECT_THROW(DateTimeOffset(DateTime(2025, 3, 9, 0, 0, 0, DateTimeKind::Utc), Hours(1)),
                 ArgumentException);
    EXPECT_THROW(DateTimeOffset(DateTime(2025, 3, 9, 0, 0, 0, DateTimeKind::Local), Hours(1)),
                 ArgumentException);
    // Offsets must be whole minutes, as hours and minutes are all that their text can show, so a
    // single tick is refused. A whole offset that is too large, such as 15 hours, is a range error
    // instead.
    EXPECT_THROW(DateTimeOffset(DateTime(2025, 3, 9), TimeSpan(1)), ArgumentException);
    EXPECT_THROW(DateTimeOffset(DateTime(2025, 3, 9), Hours(15)), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTimeOffset::MaxValue().AddTicks(1), ArgumentOutOfRangeException);
    // This second is the first one of the year 10000.
    EXPECT_THROW(DateTimeOffset::FromUnixTimeSeconds(253'402'300'800), ArgumentOutOfRangeException);
}

}  // namespace
