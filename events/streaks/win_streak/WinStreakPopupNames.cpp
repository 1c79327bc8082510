#include "events/streaks/win_streak/WinStreakPopupNames.h"

#include "events/streaks/win_streak/WinStreakConfig.h"
#include "events/streaks/win_streak/WinStreakManager.h"
#include "events/streaks/win_streak/WinStreakPayLoad.h"
#include "events/streaks/win_streak/WinStreakService.h"

bool WinStreakPopupNames::IsHalloweenTheme() {
    if (!WinStreakManager::Exists()) return false;
    const WinStreakService::PayloadPtr payload = WinStreakService::FindPayLoad();
    return payload && payload->strategyId == WinStreakThemeService::HalloweenStrategyId;
}

const char* WinStreakPopupNames::CurrentBoard() { return IsHalloweenTheme() ? BoardHalloween : Board; }

const char* WinStreakPopupNames::CurrentUnlock() { return IsHalloweenTheme() ? UnlockHalloween : Unlock; }

const char* WinStreakPopupNames::CurrentTutorial() { return IsHalloweenTheme() ? TutorialHalloween : Tutorial; }
