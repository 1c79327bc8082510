#pragma once
// The chest drop on win streaks: what a loss would cost of it. Least form: the chest-drop feature
// (its streak counting, chests and icons) is not in the game yet, so no streak is ever at risk and
// there is no chest icon; the loss screens ask these and show nothing for the chest drop.
#include <cstdint>
#include <string>

class ChestDropService {
  public:
    // The chest-drop win streak a loss would reset; 0 while the feature is off (always, for now).
    static int32_t GetWinStreakAtRisk() { return 0; }
    // The sprite name of the chest shown on the loss panel; empty while there is none.
    static std::string GetCurrentReviveIcon() { return {}; }
};
