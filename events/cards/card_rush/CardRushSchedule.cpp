/*
 * Finds the card rush day that holds a given moment by counting weeks from a Monday, testing the
 * weekday and cutting the day to the season.
 */
#include "events/cards/card_rush/CardRushSchedule.h"

using platform::DateTime;
using platform::DayOfWeek;
using platform::TimeSpan;

bool CardRushSchedule::TryGetNormalActiveWindow(DateTime seasonStart, DateTime seasonEnd, DateTime now,
                                                CardRushActiveWindow& window) {
    window = {};
    if (seasonEnd < seasonStart || now < seasonStart || now > seasonEnd) return false;
    const int32_t week = GetWeekNumber(GetIsoWeekStartContainingFirstDayOfMonth(seasonStart), now);
    if (!IsActiveDay(week, now.DayOfWeek())) return false;
    DateTime start = now.Date();
    if (seasonStart > start) start = seasonStart;
    DateTime end = now.Date().AddDays(1).AddSeconds(-1);
    if (seasonEnd < end) end = seasonEnd;
    // The season bounds were checked above, so only the day's last fraction of a second, after
    // 23:59:59 exactly, can fail here.
    if (now < start || now > end) return false;
    window = {start, end, week};
    return true;
}

DateTime CardRushSchedule::GetIsoWeekStartContainingFirstDayOfMonth(DateTime seasonStart) {
    const DateTime first(seasonStart.Year(), seasonStart.Month(), 1, seasonStart.Kind());
    // With Sunday as 0, a month starting on a Sunday goes back (0 + 6) % 7 = 6 days, one starting
    // on a Monday 0.
    const int32_t back = (static_cast<int32_t>(first.DayOfWeek()) + 6) % 7;
    return first.AddDays(-back);
}

int32_t CardRushSchedule::GetWeekNumber(DateTime firstMonday, DateTime now) {
    // Day 41 gives 41 / 7 + 1 = 6 and day 42 gives 7, so the first Wednesday session is day 44.
    const int64_t days = (now.Date().Ticks() - firstMonday.Date().Ticks()) / TimeSpan::TicksPerDay;
    return static_cast<int32_t>(days / 7 + 1);
}

bool CardRushSchedule::IsActiveDay(int32_t weekNumber, DayOfWeek day) {
    if (weekNumber < 1) return false;
    if (day == DayOfWeek::Saturday) return true;
    return day == DayOfWeek::Wednesday && weekNumber > 6;
}
