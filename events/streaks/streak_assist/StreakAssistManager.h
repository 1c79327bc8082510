#pragma once
// Streak assist: before a level it can put the pre-level popup (with the streak boosters) in
// front of the level. Asking for the manager creates it. The strategies, the streak boosters and
// the pre-level popup come with the feature; until then the system is switched off, so the flow
// always goes straight to the level.
#include <cstdint>
#include <string>

#include "framework/bases/CV_Singleton.h"
#include "platform/engine/Routine.h"

class StreakAssistManager : public CV_Singleton<StreakAssistManager> {
  public:
    static bool HasInstance() { return Exists(); }

    // The system switch: off until streak assist is built.
    bool IsSystemEnabled() const { return false; }
    // Pushes the pre-level popup when the system is on and the player's level has reached its
    // start level; otherwise changes the scene to "Gameplay" with the transition shown.
    void RunStreakAssistFlow();
    // The id of the current strategy; none (0) while the system is off.
    int CurrentStrategyId() const { return 0; }

    // Streak assist is on and the player's level has reached its start level: never while the
    // system is off.
    bool IsStreakAssistAvailable() const { return IsSystemEnabled(); }
    // The streak level of the assist (what a loss would take away): 0 while the system is off.
    int32_t StreakLevel() const { return 0; }
    // The sprite name of the streak-assist booster shown on the loss panel; none while off.
    std::string BoosterStreakSprite() const { return {}; }
    // The streak bonuses at level start. With the system off there is no bonus list: ends at once.
    platform::Routine RunStreakBonus();
    // Waits until the streak-bonus flow is done: with no bonus list, the add-box bonus time while
    // the timed add-box bonus runs (the level's own add-box grant plays then), else nothing.
    platform::Routine WaitForStreakBonusFlow();
};
