#pragma once
// One window of the remote theme schedule: a theme id and the first and last day (UTC) it runs,
// every year. Days are month-day texts ("12-20"); the window may run over the new year.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/time/DateTime.h"

struct MonthDay {
    int32_t month = 1;
    int32_t day = 1;
    friend bool operator==(const MonthDay&, const MonthDay&) = default;
};

// A month-day text: blanks around it trimmed; exactly two parts separated by a dash, month
// first; each part ASCII digits only (leading zeros allowed); month 1 to 12, day 1 to the month's
// length in a leap year (so "2-29" is valid). Anything else answers nullopt.
std::optional<MonthDay> ParseMonthDay(std::string_view text);

struct GameThemeSchedule {
    std::string theme_id;
    std::string start_utc;
    std::string end_utc;

    // Whether the window holds the UTC instant: from UTC midnight of the start day to the end of
    // the end day (inclusive), in the instant's year; a start after the end runs over the new
    // year. A day the year lacks (29 February in a common year) becomes the month's last day. A
    // text that does not parse makes the window inactive.
    bool IsActiveAt(platform::DateTime utcNow) const;
};
