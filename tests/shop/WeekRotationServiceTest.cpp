/*
 * Pins down the week arithmetic on Unix seconds: any time is floored to its Monday 00:00 UTC, and
 * last week's start and the week parity build on that floor. The first two take the time as an
 * argument, while the parity check reads the device clock, so its test has to set and restore that
 * clock. The log text is checked too, through a capture opened before the call.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/engine/Debug.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "framework/time/WeekRotationService.h"

namespace {

// Equals -3 * 86400 + 2927 * 604800, a whole number of weeks after the Monday that opens the
// epoch's week.
constexpr int64_t kMonday2Feb2026 = 1769990400;
constexpr int64_t kDay = 86400;

TEST(WeekRotationServiceTest, AWeekStartsOnMondayMidnightUtc) {
    const struct {
        const char* name;
        int64_t unixTime;
        int64_t weekStart;
    } rows[] = {
        {"Thursday 5 February 2026: 72 hours earlier", 1770249600, kMonday2Feb2026},
        {"the Monday itself", kMonday2Feb2026, kMonday2Feb2026},
        {"one second before it, a Sunday: the Monday before", kMonday2Feb2026 - 1,
         kMonday2Feb2026 - WeekRotationService::WEEK_SECONDS},
        {"the last second of the week", kMonday2Feb2026 + WeekRotationService::WEEK_SECONDS - 1, kMonday2Feb2026},
        {"Saturday noon", kMonday2Feb2026 + 5 * kDay + 12 * 3600, kMonday2Feb2026},
        {"the epoch, a Thursday", 0, -3 * kDay},
        {"before the epoch stays in its own week", -1, -3 * kDay},
        {"the Monday before the epoch's week", -3 * kDay - 1, -10 * kDay},
        {"the smallest time: no Monday fits, the smallest value stands for it", INT64_MIN, INT64_MIN},
    };
    // The rows below zero need a division that rounds down. Counted from the Monday at -259200,
    // the time -259201 is -1 second in: rounding toward zero would keep it in the epoch's week,
    // rounding down gives the week starting at -10 days.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(WeekRotationService::GetStartOfWeekUnixUtc(row.unixTime), row.weekStart);
    }
}

TEST(WeekRotationServiceTest, LogsBothDatesInCyanAndNeverThrowsForAnOutOfRangeTime) {
    platform::ScopedLogCapture log;
    WeekRotationService::GetStartOfWeekUnixUtc(1770249600);
    EXPECT_TRUE(log->Contains(
        "<color=#00FFFF>GetStartOfWeekUnixUtc: 02/05/2026 00:00:00 to 02/02/2026 00:00:00</color>"));

    // Past the calendar's last year: the date cannot be written, the seconds are.
    const int64_t far = 300000000000;
    // With no readable date to compare, the result is bounded instead: at or before the input and
    // less than one week behind it.
    const int64_t start = WeekRotationService::GetStartOfWeekUnixUtc(far);
    EXPECT_LE(start, far);
    EXPECT_GT(start, far - WeekRotationService::WEEK_SECONDS);
    EXPECT_TRUE(log->Contains(std::to_string(far)));
}

TEST(WeekRotationServiceTest, LastWeekStartsSevenDaysBeforeThisWeek) {
    platform::ScopedLogCapture log;
    EXPECT_EQ(WeekRotationService::GetStartOfLastWeekUnixUtc(1770249600),
              kMonday2Feb2026 - WeekRotationService::WEEK_SECONDS);
    // One second before Monday belongs to the previous week, so its last week starts two weeks
    // before that Monday.
    EXPECT_EQ(WeekRotationService::GetStartOfLastWeekUnixUtc(kMonday2Feb2026 - 1),
              kMonday2Feb2026 - 2 * WeekRotationService::WEEK_SECONDS);
    EXPECT_TRUE(log->Contains("GetStartOfLastWeekUnixUtc: 02/05/2026 00:00:00 to 01/26/2026 00:00:00"));
    // Taking seven days off the smallest value would overflow, so the result stays at that value.
    EXPECT_EQ(WeekRotationService::GetStartOfLastWeekUnixUtc(INT64_MIN), INT64_MIN);
}

// The device clock is set to each row's time; the pivot week and every second week after it are odd.
TEST(WeekRotationServiceTest, WeekParityCountsWholeWeeksFromThePivotWeek) {
    // The clock is shared by the whole process; the destructor resets it however the test ends, so
    // later tests don't run at a row's time.
    struct Restore {
        ~Restore() { platform::DeviceClock::Reset(); }
    } restore;
    // A Thursday, so the pivot must be floored to its Monday too: the first row's time lies before
    // this value yet counts as week 0.
    constexpr int64_t pivot = 1770249600;
    constexpr int64_t week = WeekRotationService::WEEK_SECONDS;
    const struct {
        const char* name;
        int64_t pivot;
        int64_t now;
        bool odd;
    } rows[] = {
        {"the pivot week itself, on its Monday", pivot, kMonday2Feb2026, true},
        {"the pivot week, its last second", pivot, kMonday2Feb2026 + week - 1, true},
        {"the week of 9 February", pivot, kMonday2Feb2026 + week, false},
        {"the week of 9 February, Sunday night", pivot, kMonday2Feb2026 + 2 * week - 1, false},
        {"the week of 16 February", pivot, kMonday2Feb2026 + 2 * week + 3 * kDay, true},
        {"a year later, week 52", pivot, kMonday2Feb2026 + 52 * week, true},
        {"a year later, week 53", pivot, kMonday2Feb2026 + 53 * week, false},
        {"the week before the pivot's", pivot, kMonday2Feb2026 - 1, true},
        {"two weeks before the pivot's", pivot, kMonday2Feb2026 - week - 1, true},
        {"pivot 0, an even week after 2 February", 0, kMonday2Feb2026 + week, true},
        {"a negative pivot", -5, kMonday2Feb2026 + week, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        platform::DeviceClock::SetUtcNow(platform::DateTime::FromUnixTimeSeconds(row.now));
        // An even count of weeks passed is odd parity: 0, 2 and 52 give true, 1 and 53 false.
        // Before the pivot it does not alternate, as both -1 and -2 weeks expect true. Pivots 0
        // and -5 both floor to -259200, 2928 weeks before the row's time, hence true.
        EXPECT_EQ(WeekRotationService::IsCurrentWeekOdd(row.pivot), row.odd);
    }

    platform::ScopedLogCapture log;
    platform::DeviceClock::SetUtcNow(platform::DateTime::FromUnixTimeSeconds(kMonday2Feb2026 + week));
    // (1770595200 - 1769990400) / 604800 = 1 week passed, so the result is false.
    WeekRotationService::IsCurrentWeekOdd(pivot);
    EXPECT_TRUE(log->Contains("IsCurrentWeekOdd | PivotWeekStart: 1769990400 | CurrentWeekStart: 1770595200 | "
                              "WeeksPassed: 1 | IsOdd: False"));
}

}  // namespace
