/*
 * Converts between year, month and day and a count of days or ticks from 0001-01-01, with leap
 * years worked out by the same rule in both directions. Valid years run from 1 to 9999.
 */
#pragma once
// Proleptic Gregorian calendar arithmetic on ticks, shared by the time types.
#include <cstdint>

#include "platform/time/TimeSpan.h"

namespace platform::detail {

// Entry m is the number of days before month m + 1, so entry 12 is the year's length and
// neighbouring entries differ by one month.
inline constexpr int32_t kDaysToMonth365[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
inline constexpr int32_t kDaysToMonth366[13] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};

constexpr bool IsLeap(int32_t year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

constexpr int32_t MonthLength(int32_t year, int32_t month) {
    const int32_t* days = IsLeap(year) ? kDaysToMonth366 : kDaysToMonth365;
    return days[month] - days[month - 1];
}

constexpr bool ValidDate(int32_t year, int32_t month, int32_t day) {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= MonthLength(year, month);
}

// Days from 0001-01-01 to the date; the date must be valid.
constexpr int64_t DaysFromCivil(int32_t year, int32_t month, int32_t day) {
    int64_t y = year - 1;
    const int32_t* days = IsLeap(year) ? kDaysToMonth366 : kDaysToMonth365;
    return y * 365 + y / 4 - y / 100 + y / 400 + days[month - 1] + day - 1;
}

struct CivilDate {
    int32_t year;
    int32_t month;
    int32_t day;
    int32_t dayOfYear;  // 1-based
};

constexpr CivilDate CivilFromTicks(int64_t ticks) {
    int64_t n = ticks / TimeSpan::TicksPerDay;
    int64_t y400 = n / 146097;
    n -= y400 * 146097;
    int64_t y100 = n / 36524;
    // The last day of a 400-year cycle gives 146096 / 36524 = 4, yet it belongs to the fourth
    // century. The single-year step has the same edge at day 1460.
    if (y100 == 4) y100 = 3;
    n -= y100 * 36524;
    int64_t y4 = n / 1461;
    n -= y4 * 1461;
    int64_t y1 = n / 365;
    if (y1 == 4) y1 = 3;
    n -= y1 * 365;
    CivilDate date{};
    date.year = static_cast<int32_t>(y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1);
    date.dayOfYear = static_cast<int32_t>(n + 1);
    const int32_t* days = IsLeap(date.year) ? kDaysToMonth366 : kDaysToMonth365;
    // Dividing by 32 never overshoots the month, so the loop need only move up: day 59 of a common
    // year starts at 2 and ends at March 1.
    int32_t month = static_cast<int32_t>(n >> 5) + 1;
    while (n >= days[month]) ++month;
    date.month = month;
    date.day = static_cast<int32_t>(n - days[month - 1] + 1);
    return date;
}

}  // namespace platform::detail
