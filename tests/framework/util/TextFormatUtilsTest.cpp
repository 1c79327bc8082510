/*
 * Runs two countdown formatters over tables of durations and expected strings, mostly on either
 * side of the points where the layout changes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/util/TextFormatUtils.h"

namespace {

using platform::TimeSpan;

struct TimerCase {
    TimeSpan duration;
    std::string expected;
};

// Hours may exceed 23 here: 48 hours is the same span as two days.
TimeSpan Hms(int h, int m, int s) { return TimeSpan(h, m, s); }

// Exactly 48:00:00 still prints as hours, while one millisecond more gives "2d 0h", so the limit
// is compared on the full duration and not on whole hours or seconds.
TEST(TextFormatUtilsTest, DefaultTimerKeepsHoursUpToFortyEightInclusive) {
    const std::vector<TimerCase> cases = {
        {TimeSpan::Zero(), "00:00"},
        {Hms(0, 5, 9), "05:09"},
        {Hms(0, 59, 59), "59:59"},
        {Hms(0, 59, 59) + TimeSpan::FromMilliseconds(900), "59:59"},  // truncated, not rounded up
        {Hms(1, 0, 0), "01:00:00"},
        {Hms(47, 59, 59), "47:59:59"},
        {Hms(48, 0, 0), "48:00:00"},
        {Hms(48, 0, 0) + TimeSpan::FromMilliseconds(1), "2d 0h"},
        {Hms(48, 0, 1), "2d 0h"},
        {TimeSpan(3, 5, 0, 0), "3d 5h"},
        {TimeSpan(123, 23, 59, 59), "123d 23h"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextFormatUtils::FormatTimerDefault(c.duration), c.expected) << c.duration.ToString();
}

// Smaller units are dropped without rounding: 23:59:59 gives "23h 59m", and 3 days 5:59 gives "3d
// 5h".
TEST(TextFormatUtilsTest, HmsTimerSwitchesToDaysAtTwentyFourHoursExclusive) {
    const std::vector<TimerCase> cases = {
        {Hms(0, 59, 59), "59:59"},
        {Hms(1, 0, 0), "1h 0m"},
        {Hms(1, 5, 30), "1h 5m"},
        {Hms(23, 59, 59), "23h 59m"},
        {Hms(24, 0, 0), "1d 0h"},
        {TimeSpan(3, 5, 59, 0), "3d 5h"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextFormatUtils::FormatTimerHMS(c.duration), c.expected) << c.duration.ToString();
}

}  // namespace
