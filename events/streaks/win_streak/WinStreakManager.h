#pragma once
// The win-streak event's manager. Least form: only the start level the level-win grants read and the theme
// the home screen asks; the event's board, its remote switch and its streak counting come with the win-streak
// feature.
#include <cstdint>

#include "framework/bases/CV_Singleton.h"

class WinStreakManager : public CV_Singleton<WinStreakManager> {
  public:
    // The player level from which the win streak is available.
    int32_t levelStartEnableWinStreak = 25;
    // The remote switch of the feature: off until the feature is built.
    bool enableSystem = false;

    // What a loss asks of the streak. Until the streak counting is built there is no streak: level
    // 0, never at the maximum, and a loss falls back to 0 (so nothing is lost).
    int32_t StreakLevel() const { return 0; }
    bool IsAtMaxStreak() const { return false; }
    // The streak a loss falls back to.
    int32_t GetCheckpointStreakOnLoss() const { return 0; }
    // The Halloween skin of the win-streak button; the themes come with the feature: the normal one.
    bool IsHalloweenTheme() const { return false; }
};
