#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <thread>
#include <vector>

#include "Printers.h"
#include "platform/engine/Exceptions.h"
#include "platform/time/DateTime.h"
#include "platform/time/DateTimeOffset.h"
#include "platform/time/TimeZoneInfo.h"

using namespace platform;

namespace {

constexpr TimeSpan Hours(int hours) {
    return TimeSpan(hours * TimeSpan::TicksPerHour);
}
constexpr TimeSpan Minutes(int minutes) {
    return TimeSpan(minutes * TimeSpan::TicksPerMinute);
}

// Makes the system zone the local one, with rules given as a TZ value.
void UseSystemZone(const char* tz) {
    setenv("TZ", tz, 1);
    TimeZoneInfo::ClearCachedData();
    TimeZoneInfo::SetLocal(nullptr);
}

TEST(TimeZoneTest, FixedZones) {
    struct Case {
        TimeSpan offset;
        const char* id;
    };
    for (const Case& c : {Case{Hours(7), "UTC+07:00"}, Case{-(Hours(3) + Minutes(30)), "UTC-03:30"},
                          Case{TimeSpan(), "UTC"}, Case{Hours(14), "UTC+14:00"}}) {
        auto zone = TimeZoneInfo::CreateFixed(c.offset);
        EXPECT_EQ(zone->Id(), c.id);
        EXPECT_EQ(zone->BaseUtcOffset(), c.offset);
        EXPECT_EQ(zone->GetUtcOffset(DateTime(2025, 7, 1, 0, 0, 0, DateTimeKind::Utc)), c.offset);
        EXPECT_EQ(zone->GetUtcOffset(DateTime(2025, 1, 1)), c.offset);
    }
    EXPECT_EQ(TimeZoneInfo::CreateFixed(Hours(2), "Test/Zone")->Id(), "Test/Zone");
    EXPECT_THROW(TimeZoneInfo::CreateFixed(Hours(15)), ArgumentOutOfRangeException);
    EXPECT_THROW(TimeZoneInfo::CreateFixed(TimeSpan(0, 0, 30)), ArgumentOutOfRangeException);
    EXPECT_EQ(TimeZoneInfo::Utc()->BaseUtcOffset(), TimeSpan());

    auto zone = TimeZoneInfo::CreateFixed(Hours(-5));
    EXPECT_EQ(zone->ConvertTimeFromUtc(DateTime(2025, 1, 1, 3, 0, 0, DateTimeKind::Utc)),
              DateTime(2024, 12, 31, 22, 0, 0));
    EXPECT_EQ(zone->ConvertTimeToUtc(DateTime(2024, 12, 31, 22, 0, 0)), DateTime(2025, 1, 1, 3, 0, 0));
    EXPECT_EQ(zone->ConvertTimeToUtc(DateTime(2024, 12, 31, 22, 0, 0)).Kind(), DateTimeKind::Utc);
    EXPECT_EQ(zone->ConvertTimeFromUtc(DateTime::MinValue()), DateTime::MinValue());  // clamped
}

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

TEST(TimeZoneTest, SystemZoneFollowsTz) {
    UseSystemZone("XXX-7");
    EXPECT_EQ(TimeZoneInfo::Local()->BaseUtcOffset(), Hours(7));
    EXPECT_EQ(DateTime(2025, 3, 10, 0, 0, 0, DateTimeKind::Utc).ToLocalTime(),
              DateTime(2025, 3, 10, 7, 0, 0));
    EXPECT_EQ(DateTime(2025, 3, 10, 7, 0, 0, DateTimeKind::Local).ToString("o"),
              "2025-03-10T07:00:00.0000000+07:00");

    UseSystemZone("XXX+3");
    EXPECT_EQ(TimeZoneInfo::Local()->Id(), "XXX+3");
    EXPECT_EQ(DateTime(2025, 3, 10, 0, 0, 0, DateTimeKind::Utc).ToLocalTime(),
              DateTime(2025, 3, 9, 21, 0, 0));

    // A test zone wins over the system zone until it is removed.
    TimeZoneInfo::SetLocal(TimeZoneInfo::CreateFixed(Hours(1)));
    EXPECT_EQ(TimeZoneInfo::Local()->BaseUtcOffset(), Hours(1));
    TimeZoneInfo::SetLocal(nullptr);
    EXPECT_EQ(TimeZoneInfo::Local()->BaseUtcOffset(), Hours(-3));
}

TEST(TimeZoneTest, SystemZoneWithDaylightTime) {
    // Central European rules: +01:00, and +02:00 from the last Sunday of March 02:00 to the
    // last Sunday of October 03:00. In 2025 those are 30 March and 26 October.
    UseSystemZone("CET-1CEST,M3.5.0,M10.5.0/3");
    auto zone = TimeZoneInfo::Local();
    EXPECT_EQ(zone->BaseUtcOffset(), Hours(1));
    struct UtcCase {
        DateTime utc;
        DateTime local;
    };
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
    EXPECT_EQ(DateTimeOffset(DateTime(2025, 1, 15, 13, 0, 0)).Offset(), Hours(1));
}

TEST(TimeZoneTest, LocalZoneCanBeSwappedWhileOtherThreadsReadIt) {
    TimeZoneInfo::SetLocal(TimeZoneInfo::CreateFixed(Hours(1)));
    std::atomic<bool> stop{false};
    std::vector<std::thread> readers;
    for (int i = 0; i < 3; ++i) {
        readers.emplace_back([&stop] {
            int reads = 0;
            while (!stop.load() && reads < 200000) {
                DateTime local = DateTime(2025, 1, 1, 0, 0, 0, DateTimeKind::Utc).ToLocalTime();
                EXPECT_TRUE(local.Hour() == 1 || local.Hour() == 2);
                ++reads;
            }
        });
    }
    for (int i = 0; i < 2000; ++i) TimeZoneInfo::SetLocal(TimeZoneInfo::CreateFixed(Hours(1 + i % 2)));
    stop = true;
    for (std::thread& reader : readers) reader.join();
    TimeZoneInfo::SetLocal(nullptr);
}

}  // namespace
