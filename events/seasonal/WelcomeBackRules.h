#pragma once
// The returning-player gift's rules that other subsystems read. Only the "user_lapse" value is
// here; the tier choice, the steps and the gift come with the seasonal events.
#include <cstdint>
#include <string>

#include "player_data/record/WelcomeBackState.h"

class WelcomeBackRules {
  public:
    // The step count of a tier: 3 for Long, else 1.
    static int32_t StepCount(WelcomeBackTier tier);
    // "{lapseDays}_{step}_{claimedToday}" for the state at `nowUnixSeconds` (invariant culture).
    // Claimed today (a cycle id, a tier, claimed steps above 0 and the last claim on the same UTC
    // day as now): the step is the claimed steps and the flag 1. Otherwise the flag is 0 and the
    // step is the next unclaimed one (claimed + 1) while the cycle has steps left, else 0.
    static std::string LapseValue(const WelcomeBackState& state, int64_t nowUnixSeconds);
};
