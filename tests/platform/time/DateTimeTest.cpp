/*
 * Pins down DateTime as a tick count with a kind attached: its calendar, range limits, arithmetic,
 * zone conversions, and binary and Unix forms. Most tests are tables of cases run through a loop,
 * with expected values built by the component constructor. Equality looks at ticks alone, so a
 * test that cares about the kind checks Kind() in a separate expectation. The local zone and the
 * device clock are state shared with the code under test. A ScopedLocalTimeZone replaces the zone
 * for a block, while the clock has to be set and reset by hand.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Printers.h"
#include "platform/engine/Exceptions.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeZoneInfo.h"

using namespace platform;

namespace {

// A tick is 100 ns, counted from 0001-01-01T00:00:00, so a second is 10'000'000 ticks and a day
// 864'000'000'000. The epoch figure follows: 1970-01-01 is day 719'162, and 719'162 *
// 864'000'000'000 = 621'355'968'000'000'000.
TEST(DateTimeTest, TicksAndComponents) {
    EXPECT_EQ(DateTime::MinValue().Ticks(), 0);
    EXPECT_EQ(DateTime::MaxValue().Ticks(), 3'155'378'975'999'999'999);
    // MaxValue is the last tick of the last second: 9'999'999 ticks after 23:59:59, one short of
    // the next full second.
    EXPECT_EQ(DateTime(9999, 12, 31, 23, 59, 59).AddTicks(9'999'999), DateTime::MaxValue());
    EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), 621'355'968'000'000'000);
    EXPECT_EQ(DateTime::UnixEpoch().Kind(), DateTimeKind::Utc);

    const DateTime value(2024, 2, 29, 13, 45, 30, 123, DateTimeKind::Local);
    EXPECT_EQ(value.Year(), 2024);
    EXPECT_EQ(value.Month(), 2);
    EXPECT_EQ(value.Day(), 29);
    EXPECT_EQ(value.Hour(), 13);
    EXPECT_EQ(value.Minute(), 45);
    EXPECT_EQ(value.Second(), 30);
    EXPECT_EQ(value.Millisecond(), 123);
    // January's 31 days plus 29 in February make day 60; the count starts at 1.
    EXPECT_EQ(value.DayOfYear(), 60);
    EXPECT_EQ(value.Kind(), DateTimeKind::Local);
    // This passes although the right side is Unspecified, because equality ignores the kind. The
    // next line is what shows that Date() keeps it.
    EXPECT_EQ(value.Date(), DateTime(2024, 2, 29));
    EXPECT_EQ(value.Date().Kind(), DateTimeKind::Local);
    EXPECT_EQ(value.TimeOfDay(), TimeSpan(0, 13, 45, 30, 123));
    EXPECT_EQ(DateTime(2024, 12, 31).DayOfYear(), 366);
    EXPECT_EQ(DateTime::MaxValue().Year(), 9999);
    EXPECT_EQ(DateTime::MaxValue().Month(), 12);
    EXPECT_EQ(DateTime::MaxValue().Day(), 31);
}

// Values just outside the accepted bounds throw and are not carried into the next unit: hour 24
// does not become the next day, nor 1000 ms the next second. The day is checked against its own
// month and year, so 29 February fails in 2023. Raw ticks are accepted from 0 to MaxTicks
// inclusive.
TEST(DateTimeTest, InvalidComponentsThrow) {
    EXPECT_THROW(DateTime(2023, 2, 29), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime(0, 1, 1), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime(10000, 1, 1), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime(2024, 13, 1), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime(2024, 1, 1, 24, 0, 0), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime(2024, 1, 1, 0, 0, 0, 1000), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime(-1), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime(DateTime::MaxTicks + 1), ArgumentOutOfRangeException);
}

// Tick zero falls on a Monday, so the day n days later has number (n + 1) mod 7. For the Unix
// epoch that is 719'163 mod 7 = 4, a Thursday.
TEST(DateTimeTest, DayOfWeekCountsFromSunday) {
    struct Case {
        DateTime date;
        DayOfWeek day;
        int number;
    };
    const Case cases[] = {
        {DateTime(2024, 3, 10), DayOfWeek::Sunday, 0},   {DateTime(2025, 12, 29), DayOfWeek::Monday, 1},
        {DateTime(2026, 8, 5), DayOfWeek::Wednesday, 3}, {DateTime(2026, 10, 1), DayOfWeek::Thursday, 4},
        {DateTime(2026, 8, 1), DayOfWeek::Saturday, 6},  {DateTime::MinValue(), DayOfWeek::Monday, 1},
        {DateTime::UnixEpoch(), DayOfWeek::Thursday, 4}, {DateTime::MaxValue(), DayOfWeek::Friday, 5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.date.DayOfWeek(), c.day) << c.date.ToString("o");
        // The number is checked apart from the enumerator: if the enum were renumbered, the
        // comparison above could still pass while code that uses the integer broke.
        EXPECT_EQ(static_cast<int>(c.date.DayOfWeek()), c.number);
    }
    EXPECT_STREQ(DayOfWeekName(DayOfWeek::Sunday), "Sunday");
    EXPECT_STREQ(DateTimeKindName(DateTimeKind::Utc), "Utc");
}

// A year is leap when it divides by 4, except for centuries that do not divide by 400: 1900 and
// 2100 are not, 2000 and 2400 are. The February length has to agree with the leap answer for each
// year.
TEST(DateTimeTest, LeapYearsAndMonthLengths) {
    struct Case {
        int year;
        bool leap;
    };
    for (const Case& c : {Case{1900, false}, Case{2000, true}, Case{2023, false}, Case{2024, true},
                          Case{2100, false}, Case{2400, true}, Case{1, false}, Case{9996, true}}) {
        EXPECT_EQ(DateTime::IsLeapYear(c.year), c.leap) << c.year;
        EXPECT_EQ(DateTime::DaysInMonth(c.year, 2), c.leap ? 29 : 28) << c.year;
    }
    EXPECT_EQ(DateTime::DaysInMonth(2025, 4), 30);
    EXPECT_EQ(DateTime::DaysInMonth(2025, 12), 31);
    // Year 0 and month 13 are refused by these static helpers just as by the constructor.
    EXPECT_THROW(DateTime::IsLeapYear(0), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime::DaysInMonth(2025, 13), ArgumentOutOfRangeException);
}

// Moving by months keeps the day number if the target month has it and otherwise takes that
// month's last day. Nothing spills over: 31 January 2025 plus one month is 28 February, not 3
// March.
TEST(DateTimeTest, AddMonthsAndYearsClampToTheMonthEnd) {
    struct Case {
        DateTime start;
        int months;
        DateTime expected;
    };
    // Negative counts must borrow from the year correctly. January 2025 is month 2025 * 12 + 0 =
    // 24300 counted from zero; minus 13 gives 24287 = 2023 * 12 + 11, which is December 2023.
    const Case cases[] = {
        {DateTime(2025, 1, 31), 1, DateTime(2025, 2, 28)},
        {DateTime(2024, 1, 31), 1, DateTime(2024, 2, 29)},
        {DateTime(2024, 3, 31), -1, DateTime(2024, 2, 29)},
        {DateTime(2025, 5, 31), 1, DateTime(2025, 6, 30)},
        {DateTime(2025, 1, 15), -13, DateTime(2023, 12, 15)},
        {DateTime(2025, 12, 1), 1, DateTime(2026, 1, 1)},
        {DateTime(2025, 1, 1), -1, DateTime(2024, 12, 1)},
        {DateTime(2025, 1, 1), -12, DateTime(2024, 1, 1)},
        {DateTime(2024, 2, 29), 12, DateTime(2025, 2, 28)},
        {DateTime(2024, 2, 29), 48, DateTime(2028, 2, 29)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.start.AddMonths(c.months), c.expected) << c.start.ToString("o") << " + " << c.months;
    }
    // Years clamp the same way: 2025 has no 29 February, while 2020 does and keeps the day.
    EXPECT_EQ(DateTime(2024, 2, 29).AddYears(1), DateTime(2025, 2, 28));
    EXPECT_EQ(DateTime(2024, 2, 29).AddYears(-4), DateTime(2020, 2, 29));
    // Time of day and kind survive.
    const DateTime withTime = DateTime(2025, 1, 31, 23, 59, 59, DateTimeKind::Utc).AddTicks(1234);
    // The extra 1234 ticks are finer than a millisecond, so a result rebuilt from the date and
    // time components alone would lose them.
    EXPECT_EQ(withTime.AddMonths(1), DateTime(2025, 2, 28, 23, 59, 59).AddTicks(1234));
    EXPECT_EQ(withTime.AddMonths(1).Kind(), DateTimeKind::Utc);
}

TEST(DateTimeTest, ArithmeticPastTheRangeThrowsArgumentOutOfRange) {
    const DateTime max = DateTime::MaxValue();
    const DateTime min = DateTime::MinValue();
    EXPECT_THROW(max.AddTicks(1), ArgumentOutOfRangeException);
    EXPECT_THROW(min.AddTicks(-1), ArgumentOutOfRangeException);
    EXPECT_THROW(min.AddSeconds(-1), ArgumentOutOfRangeException);
    EXPECT_THROW(max.AddDays(1), ArgumentOutOfRangeException);
    EXPECT_THROW(max.AddMonths(1), ArgumentOutOfRangeException);
    EXPECT_THROW(min.AddYears(-1), ArgumentOutOfRangeException);
    EXPECT_THROW(max + TimeSpan(1), ArgumentOutOfRangeException);
    EXPECT_THROW(min - TimeSpan(1), ArgumentOutOfRangeException);
    // These two push furthest past the ends. The sum has to be refused, not wrapped around into a
    // tick count that looks valid.
    EXPECT_THROW(min + TimeSpan::MinValue(), ArgumentOutOfRangeException);
    EXPECT_THROW(max - TimeSpan::MinValue(), ArgumentOutOfRangeException);
    // NaN and 1e300 have no int64_t value, and converting such a double is undefined behaviour in
    // C++, so the range test has to come before the conversion to ticks.
    EXPECT_THROW(min.AddDays(std::nan("")), ArgumentOutOfRangeException);
    EXPECT_THROW(min.AddDays(1e300), ArgumentOutOfRangeException);
    // 120001 months and 10001 years are longer than the whole calendar, so no starting date could
    // make them valid.
    EXPECT_THROW(min.AddMonths(120001), ArgumentOutOfRangeException);
    EXPECT_THROW(min.AddYears(10001), ArgumentOutOfRangeException);
    // Written out in place of EXPECT_THROW because the message and the type name are checked too.
    // FAIL() ends the test if nothing was thrown.
    try {
        max.AddSeconds(1);
        FAIL();
    } catch (const ArgumentOutOfRangeException& error) {
        EXPECT_NE(std::string(error.what()).find("un-representable DateTime"), std::string::npos);
        EXPECT_EQ(error.TypeName(), "ArgumentOutOfRangeException");
    }
    // Right at the ends it still works.
    EXPECT_EQ(max.AddTicks(-max.Ticks()), min);
    // The span between the two ends fits in a TimeSpan, so adding it back lands exactly on the
    // last tick.
    EXPECT_EQ(min + (max - min), max);
}

TEST(DateTimeTest, FractionalAddsRoundToMilliseconds) {
    const DateTime start(2025, 1, 1);
    EXPECT_EQ(start.AddSeconds(0.0004), start);
    EXPECT_EQ(start.AddSeconds(1.5) - start, TimeSpan(15'000'000));
    EXPECT_EQ(start.AddMilliseconds(0.5) - start, TimeSpan(TimeSpan::TicksPerMillisecond));
    EXPECT_EQ(start.AddMilliseconds(-0.5) - start, TimeSpan(-TimeSpan::TicksPerMillisecond));
    EXPECT_EQ(start.AddHours(-1.5), DateTime(2024, 12, 31, 22, 30, 0));
    EXPECT_EQ(start.AddDays(0.25), DateTime(2025, 1, 1, 6, 0, 0));
    EXPECT_EQ(start.AddMinutes(90), DateTime(2025, 1, 1, 1, 30, 0));
}

// Comparison and subtraction do no zone conversion: the same clock reading in UTC and in local
// time is equal, even where the two are different instants. Convert both sides to one kind first
// when the instant matters.
TEST(DateTimeTest, ComparisonsLookAtTicksOnly) {
    const DateTime utc(2025, 1, 1, 0, 0, 0, DateTimeKind::Utc);
    const DateTime local(2025, 1, 1, 0, 0, 0, DateTimeKind::Local);
    EXPECT_EQ(utc, local);
    EXPECT_FALSE(utc < local);
    EXPECT_LT(utc, local.AddTicks(1));
    EXPECT_EQ(utc.CompareTo(local.AddTicks(1)), -1);
    EXPECT_EQ(DateTime::Compare(local.AddTicks(1), utc), 1);
    // 00:00 minus 01:00 is -1 hour from the readings alone; the different kinds add no offset.
    EXPECT_EQ(local - utc.AddHours(1), Hours(-1));
    // SpecifyKind changes the label and leaves the ticks alone, unlike ToLocalTime, which moves
    // the reading.
    EXPECT_EQ(DateTime::SpecifyKind(utc, DateTimeKind::Local).Kind(), DateTimeKind::Local);
    EXPECT_EQ(DateTime::SpecifyKind(utc, DateTimeKind::Local).Ticks(), utc.Ticks());
}

// At UTC+7 the reading 10:00 becomes 17:00 on the way to local time and 03:00 on the way to UTC. A
// value that already has the target kind stays put, so converting twice does not shift it twice.
TEST(DateTimeTest, ConversionsFollowTheKindRules) {
    ScopedLocalTimeZone zone(Hours(7));
    const DateTime clock(2025, 3, 10, 10, 0, 0);
    struct Case {
        DateTimeKind kind;
        DateTime universal;
        DateTimeKind universalKind;
        DateTime local;
    };
    const Case cases[] = {
        // A UTC value moves only towards local time.
        {DateTimeKind::Utc, clock, DateTimeKind::Utc, DateTime(2025, 3, 10, 17, 0, 0)},
        // A local value moves only towards UTC.
        {DateTimeKind::Local, DateTime(2025, 3, 10, 3, 0, 0), DateTimeKind::Utc, clock},
        // An unspecified value is local on the way to UTC and UTC on the way to local.
        {DateTimeKind::Unspecified, DateTime(2025, 3, 10, 3, 0, 0), DateTimeKind::Utc,
         DateTime(2025, 3, 10, 17, 0, 0)},
    };
    for (const Case& c : cases) {
        const DateTime value = DateTime::SpecifyKind(clock, c.kind);
        SCOPED_TRACE(DateTimeKindName(c.kind));
        EXPECT_EQ(value.ToUniversalTime(), c.universal);
        EXPECT_EQ(value.ToUniversalTime().Kind(), c.universalKind);
        EXPECT_EQ(value.ToLocalTime(), c.local);
        EXPECT_EQ(value.ToLocalTime().Kind(), DateTimeKind::Local);
    }
    // Conversions at the ends clamp instead of throwing.
    EXPECT_EQ(DateTime::MinValue().ToUniversalTime(), DateTime::MinValue());
    // MinValue is unspecified and so read as local; seven hours earlier would lie before tick
    // zero. The result stays at the limit but still gets the new kind.
    EXPECT_EQ(DateTime::MinValue().ToUniversalTime().Kind(), DateTimeKind::Utc);
    EXPECT_EQ(DateTime::MaxValue().ToLocalTime(), DateTime::MaxValue());
    EXPECT_EQ(DateTime::MaxValue().ToLocalTime().Kind(), DateTimeKind::Local);
}

TEST(DateTimeTest, NowReadsTheDeviceClockInTheLocalZone) {
    ScopedLocalTimeZone zone(Hours(7));
    // 20:00 UTC is 03:00 on the next day at UTC+7, so the local date differs from the UTC date and
    // a Today() taken from UTC would fail.
    DeviceClock::SetUtcNow(DateTime(2025, 3, 10, 20, 0, 0, DateTimeKind::Utc));
    EXPECT_EQ(DateTime::UtcNow(), DateTime(2025, 3, 10, 20, 0, 0));
    EXPECT_EQ(DateTime::UtcNow().Kind(), DateTimeKind::Utc);
    EXPECT_EQ(DateTime::Now(), DateTime(2025, 3, 11, 3, 0, 0));
    EXPECT_EQ(DateTime::Now().Kind(), DateTimeKind::Local);
    EXPECT_EQ(DateTime::Today(), DateTime(2025, 3, 11));
    EXPECT_EQ(DateTime::Today().Kind(), DateTimeKind::Local);
    {
        // At UTC-5 the same instant is 15:00 on 10 March. When this block ends the outer zone is
        // back in force, as the check after it shows.
        ScopedLocalTimeZone west(Hours(-5));
        EXPECT_EQ(DateTime::Today(), DateTime(2025, 3, 10));
    }
    EXPECT_EQ(DateTime::Today(), DateTime(2025, 3, 11));
    // The clock setting is not tied to a scope, so without this call the fixed time would carry
    // over to later tests.
    DeviceClock::Reset();
}

// The binary form keeps the ticks in the low 62 bits and the kind in the top two. That fits
// because MaxTicks, about 3.16e18, is below 2^62, about 4.61e18. UTC sets bit 62, and an
// unspecified value is its plain tick count.
TEST(DateTimeTest, BinaryFormCarriesTheKind) {
    ScopedLocalTimeZone zone(Hours(7));
    const DateTime clock(2025, 6, 1, 10, 0, 0);
    const DateTime utc = DateTime::SpecifyKind(clock, DateTimeKind::Utc);
    const DateTime unspecified = clock;
    EXPECT_EQ(utc.ToBinary(), static_cast<int64_t>(static_cast<uint64_t>(clock.Ticks()) | (1ULL << 62)));
    EXPECT_EQ(unspecified.ToBinary(), clock.Ticks());
    for (const DateTime& value : {utc, unspecified, DateTime::MinValue(), DateTime::MaxValue()}) {
        const DateTime back = DateTime::FromBinary(value.ToBinary());
        EXPECT_EQ(back, value);
        EXPECT_EQ(back.Kind(), value.Kind());
    }

    // A local value is stored as its instant: read in another zone it shows that zone's clock.
    const DateTime local = DateTime::SpecifyKind(clock, DateTimeKind::Local);
    const int64_t binary = local.ToBinary();
    EXPECT_LT(binary, 0);  // the local flag is the top bit
    EXPECT_EQ(DateTime::FromBinary(binary), local);
    EXPECT_EQ(DateTime::FromBinary(binary).Kind(), DateTimeKind::Local);
    {
        // 10:00 at UTC+7 is stored as 03:00 UTC, which a device at UTC+2 shows as 05:00.
        ScopedLocalTimeZone moved(Hours(2));
        EXPECT_EQ(DateTime::FromBinary(binary), DateTime(2025, 6, 1, 5, 0, 0));
        EXPECT_EQ(DateTime::FromBinary(binary).Kind(), DateTimeKind::Local);
    }

    // Local MinValue east of UTC has a negative UTC tick count; it still reads back.
    const DateTime localMin = DateTime::SpecifyKind(DateTime::MinValue(), DateTimeKind::Local);
    EXPECT_EQ(DateTime::FromBinary(localMin.ToBinary()), localMin);

    // This number has no kind bit set, so it reads as an unspecified tick count, one past the
    // limit.
    EXPECT_THROW(DateTime::FromBinary(DateTime::MaxTicks + 1), ArgumentException);
}

TEST(DateTimeTest, UnixTimeSecondsAndMilliseconds) {
    ScopedLocalTimeZone zone(Hours(7));
    struct Case {
        DateTime value;
        int64_t seconds;
        int64_t milliseconds;
    };
    // Seconds are rounded towards the past, not towards zero: half a second before the epoch is
    // second -1, where plain integer division would give 0. Local and unspecified 07:00 at UTC+7
    // are both midnight UTC and share its number.
    const Case cases[] = {
        {DateTime::UnixEpoch(), 0, 0},
        {DateTime(2025, 1, 1, 0, 0, 0, DateTimeKind::Utc), 1'735'689'600, 1'735'689'600'000},
        {DateTime(2025, 1, 1, 7, 0, 0, DateTimeKind::Local), 1'735'689'600, 1'735'689'600'000},
        {DateTime(2025, 1, 1, 7, 0, 0), 1'735'689'600, 1'735'689'600'000},       // unspecified reads as local
        {DateTime(1969, 12, 31, 23, 59, 59, 500, DateTimeKind::Utc), -1, -500},  // floored
        {DateTime(2025, 1, 1, 0, 0, 0, 999, DateTimeKind::Utc), 1'735'689'600, 1'735'689'600'999},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value.ToUnixTimeSeconds(), c.seconds) << c.value.ToString("o");
        EXPECT_EQ(c.value.ToUnixTimeMilliseconds(), c.milliseconds) << c.value.ToString("o");
    }
    EXPECT_EQ(DateTime::FromUnixTimeSeconds(1'735'689'600), DateTime(2025, 1, 1));
    EXPECT_EQ(DateTime::FromUnixTimeSeconds(1'735'689'600).Kind(), DateTimeKind::Utc);
    EXPECT_EQ(DateTime::FromUnixTimeMilliseconds(-1), DateTime::UnixEpoch().AddTicks(-10'000));
    // The accepted seconds run from the first to the last whole second of the calendar: 719'162
    // days * 86'400 = 62'135'596'800 before the epoch, and 23:59:59 on 31 December 9999 after it.
    // One second further on either side throws.
    EXPECT_EQ(DateTime::FromUnixTimeSeconds(-62'135'596'800), DateTime::MinValue());
    EXPECT_EQ(DateTime::FromUnixTimeSeconds(253'402'300'799), DateTime(9999, 12, 31, 23, 59, 59));
    EXPECT_THROW(DateTime::FromUnixTimeSeconds(253'402'300'800), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime::FromUnixTimeSeconds(-62'135'596'801), ArgumentOutOfRangeException);
}

}  // namespace
