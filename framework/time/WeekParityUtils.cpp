/*
 * Derives a week's parity by moving both dates to their Monday and counting the weeks between
 * those.
 */
#include "framework/time/WeekParityUtils.h"

#include <cstdlib>

#include "platform/time/TimeSpan.h"

platform::DateTime WeekParityUtils::GetMonday(platform::DateTime date) {
    const int dayOfWeek = static_cast<int>(date.DayOfWeek());  // Sunday = 0
    // Renumbers the days so that Monday is 0: Sunday gives (0 + 6) % 7 = 6 days back, Monday none.
    return date.AddDays(-((dayOfWeek + 6) % 7)).Date();
}

int WeekParityUtils::GetWeekParity(platform::DateTime date, platform::DateTime baseWeekDate, bool isBaseEven) {
    using platform::DateTimeKind;
    const platform::DateTime utcDate = date.Kind() == DateTimeKind::Utc ? date : date.ToUniversalTime();
    const platform::DateTime utcBase = platform::DateTime::SpecifyKind(baseWeekDate, DateTimeKind::Utc);
    const int days = static_cast<int>((GetMonday(utcDate) - GetMonday(utcBase)).TotalDays());
    const int weeks = days / 7;
    // The remainder keeps its sign, so 3 weeks before the base gives -1, made 1 here.
    const int parity = std::abs(weeks % 2);
    return isBaseEven ? parity : 1 - parity;
}

bool WeekParityUtils::IsWeekEven(platform::DateTime date, platform::DateTime baseWeekDate, bool isBaseEven) {
    return GetWeekParity(date, baseWeekDate, isBaseEven) == 0;
}
