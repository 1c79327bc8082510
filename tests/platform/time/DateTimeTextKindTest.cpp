// How parsed texts take their kind and zone, and the edges of the text engine: "u", "r" and
// "o" in exact parses, "GMT" in the lenient one, "zzz" of a time of day, the lenient shapes
// and long runs of digits. Each row holds the managed runtime's answer.
#include <gtest/gtest.h>

#include <string>

#include "Printers.h"
#include "platform/engine/Exceptions.h"
#include "platform/time/DateTime.h"
#include "platform/time/DateTimeOffset.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeZoneInfo.h"

using namespace platform;

namespace {

// UTC+7 and a device clock in 2025 for every case.
class DateTimeTextKindTest : public ::testing::Test {
  protected:
    void SetUp() override { DeviceClock::SetUtcNow(DateTime(2025, 3, 9, 6, 0, 0, DateTimeKind::Utc)); }
    void TearDown() override { DeviceClock::Reset(); }
    ScopedLocalTimeZone zone_{Hours(7)};
};

struct ParseCase {
    const char* text;
    DateTimeStyles styles;
    bool ok;
    DateTime expected;  // compared with its kind
};

void ExpectParsed(const ParseCase& c, bool ok, DateTime result, const char* what) {
    ASSERT_EQ(ok, c.ok) << what << " \"" << c.text << "\" styles " << static_cast<int>(c.styles);
    if (!c.ok) {
        EXPECT_EQ(result, DateTime::MinValue()) << c.text;
        return;
    }
    EXPECT_EQ(result, c.expected) << what << " \"" << c.text << "\" styles " << static_cast<int>(c.styles);
    EXPECT_EQ(result.Kind(), c.expected.Kind())
        << what << " \"" << c.text << "\" styles " << static_cast<int>(c.styles);
}

void ExpectExact(const ParseCase& c, const char* format) {
    DateTime result = DateTime::MaxValue();
    ExpectParsed(c, DateTime::TryParseExact(c.text, format, c.styles, result), result, format);
    if (!c.ok) {
        EXPECT_THROW(DateTime::ParseExact(c.text, format, c.styles), FormatException) << c.text;
    }
}

void ExpectLenient(const ParseCase& c) {
    DateTime result = DateTime::MaxValue();
    ExpectParsed(c, DateTime::TryParse(c.text, result, c.styles), result, "Parse");
    if (!c.ok) {
        EXPECT_THROW(DateTime::Parse(c.text, c.styles), FormatException) << c.text;
    }
}

DateTime At(int hour, int minute, int second, DateTimeKind kind, int64_t ticks = 0) {
    return DateTime(2024, 2, 29, hour, minute, second, kind).AddTicks(ticks);
}

constexpr DateTimeStyles kNone = DateTimeStyles::None;
constexpr DateTimeStyles kRoundtrip = DateTimeStyles::RoundtripKind;
constexpr auto kUnspecified = DateTimeKind::Unspecified;
constexpr auto kLocal = DateTimeKind::Local;
constexpr auto kUtc = DateTimeKind::Utc;

// The "Z" of "u" and the "GMT" of "r" are literal text for a DateTime: the reading is kept
// and its kind comes from the styles alone.
TEST_F(DateTimeTextKindTest, UniversalFormatsKeepTheirZoneAsTextForDateTime) {
    const char* u = "2024-02-29 13:45:30Z";
    const char* r = "Thu, 29 Feb 2024 13:45:30 GMT";
    const ParseCase cases[] = {
        {u, kNone, true, At(13, 45, 30, kUnspecified)},
        {u, kRoundtrip, true, At(13, 45, 30, kUnspecified)},
        {u, DateTimeStyles::AdjustToUniversal, true, At(13, 45, 30, kUnspecified)},
        {u, DateTimeStyles::AssumeLocal, true, At(13, 45, 30, kLocal)},
        {u, DateTimeStyles::AssumeUniversal, true, At(20, 45, 30, kLocal)},
        {r, kNone, true, At(13, 45, 30, kUnspecified)},
        {r, kRoundtrip, true, At(13, 45, 30, kUnspecified)},
        {r, DateTimeStyles::AssumeUniversal | DateTimeStyles::AdjustToUniversal, true, At(13, 45, 30, kUtc)},
        {"2024-02-29 13:45:30", kNone, false, {}},
        {"Thu, 29 Feb 2024 13:45:30", kNone, false, {}},
    };
    for (const ParseCase& c : cases) ExpectExact(c, c.text == r ? "r" : "u");
    ExpectExact({r, kNone, true, At(13, 45, 30, kUnspecified)}, "R");

    // What "u" and "r" write of a local reading reads back as the same reading.
    const DateTime local = At(13, 45, 30, kLocal);
    EXPECT_EQ(DateTime::ParseExact(local.ToString("u"), "u"), local);
    EXPECT_EQ(DateTime::ParseExact(local.ToString("r"), "r"), local);

    // An offset value takes them as UTC.
    const int64_t instant = At(13, 45, 30, kUtc).Ticks();
    for (const auto& [text, format] : {std::pair{u, "u"}, std::pair{r, "r"}, std::pair{r, "R"}}) {
        const DateTimeOffset parsed = DateTimeOffset::ParseExact(text, format);
        EXPECT_EQ(parsed.UtcTicks(), instant) << format;
        EXPECT_EQ(parsed.Offset(), TimeSpan()) << format;
    }
}

// Without RoundtripKind an exact "o" parse converts a "Z" or an offset to local time.
TEST_F(DateTimeTextKindTest, RoundTripFormatFollowsTheStylesForTheKind) {
    const ParseCase cases[] = {
        {"2024-02-29T13:45:30.0000000Z", kNone, true, At(20, 45, 30, kLocal)},
        {"2024-02-29T13:45:30.0000000Z", kRoundtrip, true, At(13, 45, 30, kUtc)},
        {"2024-02-29T13:45:30.0000000Z", DateTimeStyles::AdjustToUniversal, true, At(13, 45, 30, kUtc)},
        {"2024-02-29T13:45:30.0000000+02:00", kNone, true, At(18, 45, 30, kLocal)},
        {"2024-02-29T13:45:30.0000000+02:00", kRoundtrip, true, At(18, 45, 30, kLocal)},
        {"2024-02-29T13:45:30.0000000", kNone, true, At(13, 45, 30, kUnspecified)},
        // The pattern path (white space allowed) follows the same rule.
        {" 2024-02-29T13:45:30.0000000Z", DateTimeStyles::AllowLeadingWhite, true, At(20, 45, 30, kLocal)},
        // The last instant is past the range once shown at UTC+7.
        {"9999-12-31T23:59:59.9999999Z", kNone, false, {}},
        {"9999-12-31T23:59:59.9999999Z", kRoundtrip, true, DateTime::SpecifyKind(DateTime::MaxValue(), kUtc)},
        {"9999-12-31T23:59:59.9999999", kNone, true, DateTime::MaxValue()},
        // A time on the first day wraps within the day.
        {"0001-01-01T00:00:00.0000000Z", kNone, true, DateTime(1, 1, 1, 7, 0, 0, kLocal)},
    };
    for (const ParseCase& c : cases) ExpectExact(c, "o");

    ScopedLocalTimeZone west(Hours(-5));
    ExpectExact({"9999-12-31T23:59:59.9999999Z", kNone, true,
                 DateTime::SpecifyKind(DateTime::MaxValue().AddHours(-5), kLocal)},
                "o");
}

// "GMT" read by the lenient parse is UTC as "Z" is.
TEST_F(DateTimeTextKindTest, LenientGmtIsUtcForRoundtripKind) {
    const char* r = "Thu, 29 Feb 2024 13:45:30 GMT";
    const ParseCase cases[] = {
        {r, kRoundtrip, true, At(13, 45, 30, kUtc)},
        {r, kNone, true, At(20, 45, 30, kLocal)},
        {r, DateTimeStyles::AdjustToUniversal, true, At(13, 45, 30, kUtc)},
        {"2024-02-29T13:45:30Z", kRoundtrip, true, At(13, 45, 30, kUtc)},
        {"2024-02-29T13:45:30+02:00", kRoundtrip, true, At(18, 45, 30, kLocal)},
    };
    for (const ParseCase& c : cases) ExpectLenient(c);
    const DateTimeOffset offset = DateTimeOffset::Parse(r);
    EXPECT_EQ(offset.UtcTicks(), At(13, 45, 30, kUtc).Ticks());
    EXPECT_EQ(offset.Offset(), TimeSpan());
}

// A zone whose offset before 1911 was +07:06 and is +07:00 since.
class HistoricZone : public TimeZoneInfo {
  public:
    std::string Id() const override { return "Test/Historic"; }
    TimeSpan BaseUtcOffset() const override { return Hours(7); }
    TimeSpan GetUtcOffsetFromUtc(int64_t utcTicks) const override { return OffsetAt(utcTicks); }
    TimeSpan GetUtcOffsetFromLocal(int64_t localTicks) const override { return OffsetAt(localTicks); }

  private:
    static TimeSpan OffsetAt(int64_t ticks) {
        return ticks < DateTime(1911, 1, 1).Ticks() ? Hours(7) + Minutes(6) : Hours(7);
    }
};

// "z" in a format that writes no date, of a value on the first day, shows the offset in
// force now: such a value is a time of day, not an instant in year 1.
TEST_F(DateTimeTextKindTest, TimeOfDayOffsetIsTheCurrentOne) {
    ScopedLocalTimeZone historic(std::make_shared<HistoricZone>());
    const DateTime dayOne(1, 1, 1, 10, 0, 0);
    const DateTime dayTwo(1, 1, 2, 10, 0, 0);
    struct Case {
        DateTime value;
        const char* format;
        const char* text;
    };
    const Case cases[] = {
        {dayOne, "HH:mm zzz", "10:00 +07:00"},
        {DateTime::SpecifyKind(dayOne, kLocal), "HH:mm zzz", "10:00 +07:00"},
        {DateTime::SpecifyKind(dayOne, kUtc), "HH:mm zzz", "10:00 +07:00"},
        {dayOne, "H z|zz", "10 +7|+07"},
        {dayOne, "yyyy-MM-dd HH:mm zzz", "0001-01-01 10:00 +07:06"},
        {dayOne, "dd HH:mm zzz", "01 10:00 +07:06"},
        {DateTime::SpecifyKind(dayOne, kLocal), "HH:mmK", "10:00+07:06"},  // "K" is not affected
        {dayTwo, "HH:mm zzz", "10:00 +07:06"},
        {DateTime::SpecifyKind(dayTwo, kUtc), "HH:mm zzz", "10:00 +00:00"},
        {DateTime(1900, 6, 1, 10, 0, 0, kLocal), "HH:mm zzz", "10:00 +07:06"},
        {DateTime(2025, 6, 1, 10, 0, 0, kLocal), "HH:mm zzz", "10:00 +07:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.value.ToString(c.format), c.text) << c.format;
    // An offset value always shows its own offset.
    EXPECT_EQ(DateTimeOffset(1, 1, 1, 10, 0, 0, Hours(7) + Minutes(6)).ToString("HH:mm zzz"), "10:00 +07:06");
}

TEST_F(DateTimeTextKindTest, LenientParseReadsMonthNamesTwelveHourTimesAndLongFractions) {
    const int64_t rounded = 1'234'568;  // .12345678 to seven places
    const ParseCase cases[] = {
        {"Feb 29 2024", kNone, true, At(0, 0, 0, kUnspecified)},
        {"Feb 29, 2024", kNone, true, At(0, 0, 0, kUnspecified)},
        {"February 29 2024", kNone, true, At(0, 0, 0, kUnspecified)},
        {"feb 29 2024", kNone, true, At(0, 0, 0, kUnspecified)},
        {"Feb 30 2024", kNone, false, {}},
        {"Feb 29 2023", kNone, false, {}},
        {"2024-02-29 01:45:30 PM", kNone, true, At(13, 45, 30, kUnspecified)},
        {"2024-02-29 12:05 AM", kNone, true, At(0, 5, 0, kUnspecified)},
        {"2024-02-29 12:05:00 PM", kNone, true, At(12, 5, 0, kUnspecified)},
        {"2024/02/29 01:45:30 PM", kNone, true, At(13, 45, 30, kUnspecified)},
        {"2024-02-29 13:45:30 PM", kNone, true, At(13, 45, 30, kUnspecified)},
        {"2024-02-29 13:45:30 AM", kNone, false, {}},
        {"2/29/2024 1:45 PM", kNone, true, At(13, 45, 0, kUnspecified)},
        {"2024-02-29 01:45:30.5 PM", kNone, true, At(13, 45, 30, kUnspecified, 5'000'000)},
        {"2024-02-29T13:45:30.12345678Z", kRoundtrip, true, At(13, 45, 30, kUtc, rounded)},
        {"2024-02-29T13:45:30.12345678Z", kNone, true, At(20, 45, 30, kLocal, rounded)},
        {"2024-02-29 13:45:30.123456749", kNone, true, At(13, 45, 30, kUnspecified, 1'234'567)},
        {"2024-02-29 13:45:30.1234567890123", kNone, true, At(13, 45, 30, kUnspecified, 1'234'568)},
        {"2024-02-29 13:45:30.99999999", kNone, true, At(13, 45, 31, kUnspecified)},  // carries
        {"2024-02-29T13:45:30.1234567Z", kRoundtrip, true, At(13, 45, 30, kUtc, 1'234'567)},
    };
    for (const ParseCase& c : cases) ExpectLenient(c);

    const DateTimeOffset offset = DateTimeOffset::Parse("2024-02-29T13:45:30.12345678+02:00");
    EXPECT_EQ(offset.Offset(), Hours(2));
    EXPECT_EQ(offset.DateTime(), At(13, 45, 30, kUnspecified, rounded));

    // A fraction that rounds past the last tick is refused, not thrown out of TryParse.
    ExpectLenient({"9999-12-31 23:59:59.99999999", kNone, false, {}});
    DateTimeOffset last;
    EXPECT_FALSE(DateTimeOffset::TryParse("9999-12-31 23:59:59.99999999+02:00", last));
}

// A long run of year digits is read while it fits and refused once it cannot, so a text
// whose value wraps around 32 or 64 bits never passes as a year.
TEST_F(DateTimeTextKindTest, LongYearRunsAreRefusedBeforeTheyOverflow) {
    struct Case {
        const char* text;
        int years;  // the count of "y" in the format
        bool ok;
    };
    const Case cases[] = {
        {"0000000000000002024", 19, true},
        {"00000000000000000000000000002024", 32, true},
        {"0000002024", 10, true},
        {"4294969320", 10, false},            // 2^32 + 2024
        {"18446744073709553640", 20, false},  // 2^64 + 2024
        {"9999999999999999999", 19, false},
        {"0000000000000010000", 19, false},
        {"0000000000000000000", 19, false},
    };
    for (const Case& c : cases) {
        const std::string format(static_cast<size_t>(c.years), 'y');
        DateTime result = DateTime::MaxValue();
        EXPECT_EQ(DateTime::TryParseExact(c.text, format, kNone, result), c.ok) << c.text;
        EXPECT_EQ(result, c.ok ? DateTime(2024, 1, 1) : DateTime::MinValue()) << c.text;
        DateTimeOffset offset;
        EXPECT_EQ(DateTimeOffset::TryParseExact(c.text, format, kNone, offset), c.ok) << c.text;
    }
    EXPECT_EQ(DateTime(2024, 1, 1).ToString(std::string(19, 'y')), "0000000000000002024");
}

}  // namespace
