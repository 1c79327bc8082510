/*
 * Picks popup names by theme at each call, so a strategy change takes effect on the next lookup.
 */
#include "events/streaks/win_streak/WinStreakPopupNames.h"

#include "events/streaks/win_streak/WinStreakManager.h"

bool WinStreakPopupNames::IsHalloweenTheme() {
    // Checking Exists first means no manager yields the normal names.
    return WinStreakManager::Exists() && WinStreakManager::Instance()->IsHalloweenTheme();
}

const char* WinStreakPopupNames::CurrentBoard() { return IsHalloweenTheme() ? BoardHalloween : Board; }

const char* WinStreakPopupNames::CurrentUnlock() { return IsHalloweenTheme() ? UnlockHalloween : Unlock; }

const char* WinStreakPopupNames::CurrentTutorial() { return IsHalloweenTheme() ? TutorialHalloween : Tutorial; }
