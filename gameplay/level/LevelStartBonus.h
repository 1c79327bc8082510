#pragma once
// The bonuses a level starts with once its intro has played (the streak assist's, or a timed
// bonus box), granted by the live-ops feature that installs the routine at boot
// (wiring::Gameplay). Unset, a level starts without any.
#include <functional>

#include "platform/engine/Routine.h"

class LevelStartBonus {
  public:
    // Ends when the bonuses have been granted; leaderboardLevel: a leaderboard level is playing.
    static inline std::function<platform::Routine(bool leaderboardLevel)> run;
};
