#pragma once
// The normal card rush's weekly calendar inside a card season. Weeks are counted from the Monday
// on or before the first day of the month the season starts in (that week is week 1). Card rush
// days are the Saturdays of every week and, from week 7 on, the Wednesdays too. A day's window
// runs from 00:00:00 to 23:59:59 (inclusive), clipped to the season.
//
// Pure: every date-time is taken as it stands (the caller chooses the clock) and compared by its
// date and time of day.
#include <cstdint>

#include "events/cards/card_rush/CardRushTypes.h"
#include "platform/time/DateTime.h"

class CardRushSchedule {
  public:
    // The window of the card rush day holding now, or false (no season, outside it, not a card
    // rush day).
    static bool TryGetNormalActiveWindow(platform::DateTime seasonStart, platform::DateTime seasonEnd,
                                         platform::DateTime now, CardRushActiveWindow& window);
    // 00:00 of the Monday on or before the first day of seasonStart's month, in seasonStart's kind.
    static platform::DateTime GetIsoWeekStartContainingFirstDayOfMonth(platform::DateTime seasonStart);
    // Whole days from firstMonday's date to now's date, divided by 7 (truncated), plus 1.
    static int32_t GetWeekNumber(platform::DateTime firstMonday, platform::DateTime now);
    // Saturday in any week from 1 on; Wednesday only after week 6.
    static bool IsActiveDay(int32_t weekNumber, platform::DayOfWeek day);
};
