#pragma once
// The week parity the two recurring offers share: the player record's pivot (its first read snaps
// to the base week and saves it), read through WeekRotationService. No record: a pivot of 0, which
// counts as odd. Main thread only.
#include <cstdint>

namespace RecurringWeeks {

bool IsCurrentWeekOdd();
// Stores the pivot (nothing without a player record).
void SetPivot(int64_t pivotUnix);

}  // namespace RecurringWeeks
