/*
 * Checks the conversion between UTC and local clock readings for fixed zones, for rules written as
 * a TZ value and for two zones of the system's zone data. The local zone and the TZ variable
 * belong to the whole process, so a test that changes them must put them back. Tests that touch TZ
 * run in a fixture that saves the variable first and restores it afterwards; the others swap only
 * the local zone and reset it themselves. Once a zone is chosen, the checks read it through
 * TimeZoneInfo::Local, DateTime and DateTimeOffset, which have to agree on the offset.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <string>
#include <thread>
#include <vector>

#include "Printers.h"
#include "platform/engine/Exceptions.h"
#include "platform/time/DateTime.h"
#include "platform/time/DateTimeOffset.h"
#include "platform/time/TimeZoneInfo.h"

using namespace platform;

namespace {

// Makes the system zone the local one, with rules given as a TZ value.
void UseSystemZone(const char* tz) {
    // The variable must hold its new value before the cached data is dropped, or a read in between
    // could cache the old rules again. Clearing the local zone last makes sure no zone set by a
    // test hides the system one.
    setenv("TZ", tz, 1);
    TimeZoneInfo::ClearCachedData();
    TimeZoneInfo::SetLocal(nullptr);
}

// Puts back the TZ value and the local zone a test found, so that the zone a test chose never
// leaks into the next one.
class SystemZoneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* tz = getenv("TZ");
        // An unset variable and an empty one are different states, so the flag records which one
        // was found. The text is copied because a later setenv may invalidate the pointer that
        // getenv returned.
        hadTz_ = tz != nullptr;
        if (hadTz_) tz_ = tz;
    }
    void TearDown() override {
        if (hadTz_) {
            setenv("TZ", tz_.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        // Same order as in UseSystemZone: environment first, then the cache, then the local zone.
        TimeZoneInfo::ClearCachedData();
        TimeZoneInfo::SetLocal(nullptr);
    }

  private:
    bool hadTz_ = false;
    std::string tz_;
};

TEST(TimeZoneTest, FixedZones) {
    struct Case {
        TimeSpan offset;
        const char* id;
    };
    // The id has a sign and two digits each for hours and minutes, except that a zero offset is
    // plain "UTC". For the negative case the whole sum is negated, so 3 h 30 min west is -03:30
    // and not -02:30.
    for (const Case& c : {Case{Hours(7), "UTC+07:00"}, Case{-(Hours(3) + Minutes(30)), "UTC-03:30"},
                          Case{TimeSpan(), "UTC"}, Case{Hours(14), "UTC+14:00"}}) {
        auto zone = TimeZoneInfo::CreateFixed(c.offset);
        EXPECT_EQ(zone->Id(), c.id);
        EXPECT_EQ(zone->BaseUtcOffset(), c.offset);
        // A fixed zone has no daylight time, so a UTC instant in July and a reading without a kind
        // in January give the same offset.
        EXPECT_EQ(zone->GetUtcOffset(DateTime(2025, 7, 1, 0, 0, 0, DateTimeKind::Utc)), c.offset);
        EXPECT_EQ(zone->GetUtcOffset(DateTime(2025, 1, 1)), c.offset);
    }
    EXPECT_EQ(TimeZoneInfo::CreateFixed(Hours(2), "Test/Zone")->Id(), "Test/Zone");
    // Fourteen hours is accepted above and fifteen is refused. Thirty seconds is refused although
    // it is small, because a fixed offset must be whole minutes.
    EXPECT_THROW(TimeZoneInfo::CreateFixed(Hours(15)), ArgumentOutOfRangeException);
    EXPECT_THROW(TimeZoneInfo::CreateFixed(TimeSpan(0, 0, 30)), ArgumentOutOfRangeException);
    EXPECT_EQ(TimeZoneInfo::Utc()->BaseUtcOffset(), TimeSpan());

    // Five hours back from 03:00 on 1 January is 22:00 on 31 December, so the conversion has to
    // carry across the day, the month and the year in both directions.
    auto zone = TimeZoneInfo::CreateFixed(Hours(-5));
    EXPECT_EQ(zone->ConvertTimeFromUtc(DateTime(2025, 1, 1, 3, 0, 0, DateTimeKind::Utc)),
              DateTime(2024, 12, 31, 22, 0, 0));
    EXPECT_EQ(zone->ConvertTimeToUtc(DateTime(2024, 12, 31, 22, 0, 0)), DateTime(2025, 1, 1, 3, 0, 0));
    // Equality of two DateTime values ignores their kind, as the line above shows by comparing a
    // Utc result with a plain reading. The kind therefore needs its own check.
    EXPECT_EQ(zone->ConvertTimeToUtc(DateTime(2024, 12, 31, 22, 0, 0)).Kind(), DateTimeKind::Utc);
    EXPECT_EQ(zone->ConvertTimeFromUtc(DateTime::MinValue()), DateTime::MinValue());  // clamped
}

// Each scoped zone puts back the one it replaced when its block ends, so scopes must close in the
// reverse order of opening. Midnight UTC reads 02:00 inside the inner block and 07:00 again after
// it.
TEST(TimeZoneTest, ScopedZonesNestAndRestore) {
    ScopedLocalTimeZone outer(Hours(7));
    EXPECT_EQ(TimeZoneInfo::Local()->BaseUtcOffset(), Hours(7));
    {
        ScopedLocalTimeZone inner(Hours(2));
        EXPECT_EQ(TimeZoneInfo::Local()->BaseUtcOffset(), Hours(2));
        EXPECT_EQ(DateTime(2025, 1, 1, 0, 0, 0, DateTimeKind::Utc).ToLocalTime().Hour(), 2);
    }
    EXPECT_EQ(TimeZoneInfo::Local()->BaseUtcOffset(), Hours(7));
    EXPECT_EQ(DateTime(2025, 1, 1, 0, 0, 0, DateTimeKind::Utc).ToLocalTime().Hour(), 7);
}

TEST_F(SystemZoneTest, SystemZoneFollowsTz) {
    UseSystemZone("XXX-7");
    EXPECT_EQ(TimeZoneInfo::Local()->BaseUtcOffset(), Hours(7));
    EXPECT_EQ(DateTime(2025, 3, 10, 0, 0, 0, DateTimeKind::Utc).ToLocalTime(),
              DateTime(2025, 3, 10, 7, 0, 0));
    // The "o" format writes seven decimals of a second and, for a Local value, the offset in force
    // at that reading.
    EXPECT_EQ(DateTime(2025, 3, 10, 7, 0, 0, DateTimeKind::Local).ToString("o"),
              "2025-03-10T07:00:00.0000000+07:00");

    // With the plus sign the zone lies west of UTC: midnight on 10 March minus three hours is
    // 21:00 on 9 March. The zone's id is the TZ text itself.
    UseSystemZone("XXX+3");
    EXPECT_EQ(TimeZoneInfo::Local()->Id(), "XXX+3");
    EXPECT_EQ(DateTime(2025, 3, 10, 0, 0, 0, DateTimeKind::Utc).ToLocalTime(),
              DateTime(2025, 3, 9, 21, 0, 0));

    // A test zone wins over the system zone until it is removed.
    TimeZoneInfo::SetLocal(TimeZoneInfo::CreateFixed(Hours(1)));
    EXPECT_EQ(TimeZoneInfo::Local()->BaseUtcOffset(), Hours(1));
    TimeZoneInfo::SetLocal(nullptr);
    // TZ still holds "XXX+3", so removing the test zone is enough to get -03:00 back without
    // setting the variable again.
    EXPECT_EQ(TimeZoneInfo::Local()->BaseUtcOffset(), Hours(-3));
}

TEST_F(SystemZoneTest, SystemZoneWithDaylightTime) {
    // Central European rules: +01:00, and +02:00 from the last Sunday of March 02:00 to the
    // last Sunday of October 03:00. In 2025 those are 30 March and 26 October.
    UseSystemZone("CET-1CEST,M3.5.0,M10.5.0/3");
    auto zone = TimeZoneInfo::Local();
    // The base offset is the standard one and leaves out the summer hour, so this holds on
    // whatever day the test runs.
    EXPECT_EQ(zone->BaseUtcOffset(), Hours(1));
    struct UtcCase {
        DateTime utc;
        DateTime local;
    };
    // The pairs sit on both sides of each switch. One second after 00:59:59 UTC on 30 March the
    // clock goes from 01:59:59 to 03:00:00. On 26 October 00:30 and 01:30 UTC both read 02:30, so
    // a local reading alone can't tell them apart.
    const UtcCase instants[] = {
        {DateTime(2025, 1, 15, 12, 0, 0), DateTime(2025, 1, 15, 13, 0, 0)},
        {DateTime(2025, 7, 15, 12, 0, 0), DateTime(2025, 7, 15, 14, 0, 0)},
        {DateTime(2025, 3, 30, 0, 59, 59), DateTime(2025, 3, 30, 1, 59, 59)},
        {DateTime(2025, 3, 30, 1, 0, 0), DateTime(2025, 3, 30, 3, 0, 0)},
        {DateTime(2025, 10, 26, 0, 30, 0), DateTime(2025, 10, 26, 2, 30, 0)},
        {DateTime(2025, 10, 26, 1, 30, 0), DateTime(2025, 10, 26, 2, 30, 0)},  // the hour repeats
    };
    for (const UtcCase& c : instants) {
        EXPECT_EQ(DateTime::SpecifyKind(c.utc, DateTimeKind::Utc).ToLocalTime(), c.local)
            << c.utc.ToString("o");
    }
    struct LocalCase {
        DateTime local;
        DateTime utc;
    };
    // The way back can't always undo the table above. The skipped 02:30 in March minus one hour is
    // 01:30 UTC, which itself reads 03:30. The repeated 02:30 in October gives 01:30 UTC, the
    // later of its two instants.
    const LocalCase readings[] = {
        {DateTime(2025, 1, 15, 13, 0, 0), DateTime(2025, 1, 15, 12, 0, 0)},
        {DateTime(2025, 7, 15, 14, 0, 0), DateTime(2025, 7, 15, 12, 0, 0)},
        // A skipped reading and a repeated one both take the standard offset.
        {DateTime(2025, 3, 30, 2, 30, 0), DateTime(2025, 3, 30, 1, 30, 0)},
        {DateTime(2025, 10, 26, 2, 30, 0), DateTime(2025, 10, 26, 1, 30, 0)},
    };
    for (const LocalCase& c : readings) {
        EXPECT_EQ(DateTime::SpecifyKind(c.local, DateTimeKind::Local).ToUniversalTime(), c.utc)
            << c.local.ToString("o");
    }
    EXPECT_EQ(DateTime(2025, 7, 15, 14, 0, 0, DateTimeKind::Local).ToString("o"),
              "2025-07-15T14:00:00.0000000+02:00");
    // A DateTime without a kind is taken as a local reading here, so it gets the winter offset of
    // that date.
    EXPECT_EQ(DateTimeOffset(DateTime(2025, 1, 15, 13, 0, 0)).Offset(), Hours(1));
}

TEST(TimeZoneTest, LocalZoneCanBeSwappedWhileOtherThreadsReadIt) {
    // Set before any reader starts; otherwise a reader could see the system zone, whose hour need
    // be neither 1 nor 2.
    TimeZoneInfo::SetLocal(TimeZoneInfo::CreateFixed(Hours(1)));
    std::atomic<bool> stop{false};
    std::vector<std::thread> readers;
    for (int i = 0; i < 3; ++i) {
        readers.emplace_back([&stop] {
            int reads = 0;
            // A reader stops at the flag or after its own limit of reads, whichever comes first,
            // so the test ends even if the flag is raised late.
            while (!stop.load() && reads < 200000) {
                DateTime local = DateTime(2025, 1, 1, 0, 0, 0, DateTimeKind::Utc).ToLocalTime();
                EXPECT_TRUE(local.Hour() == 1 || local.Hour() == 2);
                ++reads;
            }
        });
    }
    // The offset alternates between +01:00 and +02:00, with a new zone object each time, while
    // readers may still be using the one being replaced.
    for (int i = 0; i < 2000; ++i) TimeZoneInfo::SetLocal(TimeZoneInfo::CreateFixed(Hours(1 + i % 2)));
    stop = true;
    // The readers must be finished before the local zone is reset, since they accept only hours 1
    // and 2, and before the flag they hold by reference goes out of scope.
    for (std::thread& reader : readers) reader.join();
    TimeZoneInfo::SetLocal(nullptr);
}

// Cutting is not rounding: 7:06:59 stays at 7:06, and 45 seconds alone become a zero offset.
TEST_F(SystemZoneTest, OffsetsWithSecondsAreTruncatedToTheMinute) {
    // Zones whose rules carry seconds, as the historic local mean times do. POSIX TZ signs
    // are inverted: "XXX-7:06:30" is seven hours east.
    struct Case {
        const char* tz;
        TimeSpan offset;
    };
    const Case cases[] = {
        {"XXX-7:06:30", Hours(7) + Minutes(6)},
        {"XXX-7:06:59", Hours(7) + Minutes(6)},
        {"XXX-5:30:01", Hours(5) + Minutes(30)},
        {"XXX+4:56:02", -(Hours(4) + Minutes(56))},  // toward zero, not toward the past
        {"XXX+0:00:45", TimeSpan()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tz);
        UseSystemZone(c.tz);
        auto zone = TimeZoneInfo::Local();
        EXPECT_EQ(zone->BaseUtcOffset(), c.offset);
        const DateTime utc(1900, 1, 1, 12, 0, 0, DateTimeKind::Utc);
        EXPECT_EQ(zone->GetUtcOffset(utc), c.offset);
        // The expected reading is built from ticks, so it follows the cut offset: with +07:06,
        // 12:00 UTC reads 19:06:00 and the dropped seconds show up nowhere.
        EXPECT_EQ(utc.ToLocalTime(), DateTime(utc.Ticks() + c.offset.Ticks()));
        EXPECT_EQ(DateTimeOffset(DateTime(2025, 6, 1, 8, 0, 0, DateTimeKind::Local)).Offset(), c.offset);
    }
}

TEST_F(SystemZoneTest, HistoricSecondsOffsetOfHoChiMinhCity) {
    // The check comes before the zone is chosen, since a missing zone file would leave no rules to
    // test. The fixture's TearDown still runs after a skip.
    if (access("/usr/share/zoneinfo/Asia/Ho_Chi_Minh", R_OK) != 0) GTEST_SKIP() << "no zone data";
    // +07:06:30 until 1911-05-01 (local), then +07:00; the runtime shows +07:06 before.
    UseSystemZone("Asia/Ho_Chi_Minh");
    struct Case {
        DateTime utc;
        DateTime local;
        TimeSpan offset;
    };
    const TimeSpan lmt = Hours(7) + Minutes(6);
    // Midnight on 1 May at +07:06:30 is 16:53:30 UTC the day before, so the third and fourth rows
    // are the last second of the old offset and the first of the new one. The clock goes back from
    // 23:59:29 to 23:53:30; the first reading is 29 and not 59 because the 30 seconds are cut.
    const Case cases[] = {
        {DateTime(1, 1, 1, 0, 0, 0), DateTime(1, 1, 1, 7, 6, 0), lmt},
        {DateTime(1900, 1, 1, 0, 0, 0), DateTime(1900, 1, 1, 7, 6, 0), lmt},
        {DateTime(1911, 4, 30, 16, 53, 29), DateTime(1911, 4, 30, 23, 59, 29), lmt},
        {DateTime(1911, 4, 30, 16, 53, 30), DateTime(1911, 4, 30, 23, 53, 30), Hours(7)},
        {DateTime(2024, 2, 29, 6, 45, 30), DateTime(2024, 2, 29, 13, 45, 30), Hours(7)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utc.ToString("o"));
        const DateTime utc = DateTime::SpecifyKind(c.utc, DateTimeKind::Utc);
        EXPECT_EQ(utc.ToLocalTime(), c.local);
        EXPECT_EQ(TimeZoneInfo::Local()->GetUtcOffset(utc), c.offset);
        EXPECT_EQ(DateTimeOffset(utc).ToLocalTime().Offset(), c.offset);
    }
    // Local readings go back to the same instants.
    EXPECT_EQ(DateTime(1, 1, 1, 7, 6, 0, DateTimeKind::Local).ToUniversalTime(), DateTime(1, 1, 1, 0, 0, 0));
    // Midnight minus 7 h 6 min is 16:54 on the day before, here also in the year before.
    EXPECT_EQ(DateTime(1900, 1, 1, 0, 0, 0, DateTimeKind::Local).ToUniversalTime(),
              DateTime(1899, 12, 31, 16, 54, 0));
    EXPECT_EQ(DateTimeOffset(DateTime(1900, 1, 1, 0, 0, 0, DateTimeKind::Local)).Offset(), lmt);
    EXPECT_EQ(DateTime(1900, 1, 1, 0, 0, 0, DateTimeKind::Local).ToString("o"),
              "1900-01-01T00:00:00.0000000+07:06");

    // The binary form of the first local moment stores UTC tick 0 with the local flag: the
    // runtime's INT64_MIN. Reading it back gives 07:06 Local.
    EXPECT_EQ(DateTime(1, 1, 1, 7, 6, 0, DateTimeKind::Local).ToBinary(), INT64_MIN);
    const DateTime fromBinary = DateTime::FromBinary(INT64_MIN);
    EXPECT_EQ(fromBinary, DateTime(1, 1, 1, 7, 6, 0));
    EXPECT_EQ(fromBinary.Kind(), DateTimeKind::Local);
    // A text with an offset reads as that instant, shown locally.
    const DateTime fromText = DateTime::Parse("1900-01-01T00:00:00.0000000+00:00");
    EXPECT_EQ(fromText, DateTime(1900, 1, 1, 7, 6, 0));
    EXPECT_EQ(fromText.Kind(), DateTimeKind::Local);
}

TEST_F(SystemZoneTest, SecondsAreCutFromTheDifferenceToTheStandardOffset) {
    if (access("/usr/share/zoneinfo/America/New_York", R_OK) != 0) GTEST_SKIP() << "no zone data";
    // Local mean time -04:56:02 against the standard -05:00: the +00:03:58 difference is cut
    // to +00:03, so the runtime shows -04:57 (not the -04:56 of cutting the offset itself).
    UseSystemZone("America/New_York");
    const DateTime utc(1880, 1, 1, 12, 0, 0, DateTimeKind::Utc);
    EXPECT_EQ(TimeZoneInfo::Local()->BaseUtcOffset(), Hours(-5));
    // The sum is -05:00 plus 00:03, so 12:00 UTC reads 07:03. The base offset checked above stays
    // at the standard -05:00 even though the date asked about is in 1880.
    EXPECT_EQ(TimeZoneInfo::Local()->GetUtcOffset(utc), -(Hours(4) + Minutes(57)));
    EXPECT_EQ(utc.ToLocalTime(), DateTime(1880, 1, 1, 7, 3, 0));
    EXPECT_EQ(DateTime(2025, 1, 15, 12, 0, 0, DateTimeKind::Utc).ToLocalTime(), DateTime(2025, 1, 15, 7, 0, 0));
}

TEST(TimeZoneTest, DateTimeOffsetToLocalTimeClampsAtTheEndsOfTheRange) {
    struct Case {
        TimeSpan zone;
        DateTimeOffset value;
        DateTime clock;  // the local reading after the conversion
    };
    // Readings past either end stop at that end. In +07:00, 20:00 on the last day would be 03:00
    // of the next and is clamped, while 16:00 becomes 23:00 and fits. In +14:00, 10:00 lands
    // exactly on midnight, one tick past the maximum, and is clamped too.
    const Case cases[] = {
        {Hours(7), DateTimeOffset::MaxValue(), DateTime::MaxValue()},
        {Hours(7), DateTimeOffset(9999, 12, 31, 20, 0, 0, TimeSpan()), DateTime::MaxValue()},
        {Hours(14), DateTimeOffset(9999, 12, 31, 10, 0, 0, TimeSpan()), DateTime::MaxValue()},
        {Hours(7), DateTimeOffset(9999, 12, 31, 16, 0, 0, TimeSpan()), DateTime(9999, 12, 31, 23, 0, 0)},
        {Hours(-5), DateTimeOffset::MinValue(), DateTime::MinValue()},
        {Hours(-5), DateTimeOffset(2024, 2, 29, 13, 45, 30, TimeSpan()), DateTime(2024, 2, 29, 8, 45, 30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.ToString("o") + " in " + c.zone.ToString());
        // Made inside the loop, so each case's zone is gone before the next one is set.
        ScopedLocalTimeZone zone(c.zone);
        DateTimeOffset local;
        ASSERT_NO_THROW(local = c.value.ToLocalTime());
        EXPECT_EQ(local.DateTime(), c.clock);
        EXPECT_EQ(local.Offset(), c.zone);  // the local offset is kept, the instant moves
        // For the maximum in +07:00 this puts the UTC instant seven hours before the end of the
        // range, so clock and offset still agree with each other.
        EXPECT_EQ(local.UtcTicks(), c.clock.Ticks() - c.zone.Ticks());
    }
}

}  // namespace
