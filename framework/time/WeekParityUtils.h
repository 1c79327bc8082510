#pragma once
// Whether a date lies in an even or an odd week counted from a base week, for features that
// alternate weekly. Weeks start on Monday; a Sunday belongs to the week of the Monday before it.
#include "platform/time/DateTime.h"

class WeekParityUtils {
  public:
    // The date part of the Monday that starts the date's week.
    static platform::DateTime GetMonday(platform::DateTime date);
    // 0 or 1: whole weeks between the Mondays of date and base, modulo 2 (weeks before the base
    // count by their absolute value); flipped when the base week is odd. date is taken to UTC
    // unless already marked UTC; the base is only relabelled UTC (its clock reading is kept).
    static int GetWeekParity(platform::DateTime date, platform::DateTime baseWeekDate, bool isBaseEven);
    // Parity 0.
    static bool IsWeekEven(platform::DateTime date, platform::DateTime baseWeekDate, bool isBaseEven);
};
