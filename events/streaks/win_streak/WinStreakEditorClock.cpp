/*
 * Both overloads write a zero time and return false, so callers must check the result first.
 */
#include "events/streaks/win_streak/WinStreakEditorClock.h"

bool WinStreakEditorClock::TryGetNow(bool /*useUtcTime*/, platform::DateTime& now) {
    now = platform::DateTime();
    return false;
}

bool WinStreakEditorClock::TryGetNow(platform::DateTimeOffset& now) {
    now = platform::DateTimeOffset();
    return false;
}
