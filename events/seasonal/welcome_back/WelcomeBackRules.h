#pragma once
// The returning-player gift's rules: pure operations on the saved state, with the time passed in
// (trusted unix seconds; a day is the UTC day number, seconds / 86400). They never read a clock,
// save or talk to another part; the service calls them and saves the player record.
#include <cstdint>
#include <string>

#include "events/seasonal/welcome_back/WelcomeBackRemoteConfig.h"
#include "player_data/record/WelcomeBackState.h"

class WelcomeBackRules {
  public:
    static constexpr int64_t SecondsPerDay = 86400;
    // The UTC day number of a Unix time; floors, so an instant before 1970 falls on its own day.
    static int64_t UtcDay(int64_t unixSeconds) {
        int64_t day = unixSeconds / SecondsPerDay;
        if (unixSeconds % SecondsPerDay < 0) --day;
        return day;
    }

    // The step count of a tier: 3 for Long, else 1.
    static int32_t StepCount(WelcomeBackTier tier);
    // Records a visit's start (legacy: the player record's last login, measured from on the first
    // visit when 0 < legacy < now) and queues a return when time has passed since the last
    // activity; nothing is queued while a cycle is active.
    static void BeginVisit(WelcomeBackState& state, int64_t legacy, int64_t now, int64_t localNow, bool trusted);
    // Refreshes the lapse, then moves the last activity to now.
    static void TouchActivity(WelcomeBackState& state, int64_t now, bool trusted);
    // Recomputes the lapse once per UTC day (1 after continuous play through midnight); true when
    // it changed the state.
    static bool RefreshLapse(WelcomeBackState& state, int64_t now, bool continuousPlay);
    // Turns the pending return (or the first queued one that earns a tier) into a new cycle, or
    // discards them; true when it changed the state.
    static bool ResolveReturn(WelcomeBackState& state, const WelcomeBackRemoteConfig& shortConfig,
                              const WelcomeBackRemoteConfig& longConfig);
    // Long first, then Short, else None, for an absence of elapsed seconds.
    static WelcomeBackTier SelectTier(int64_t elapsed, const WelcomeBackRemoteConfig& shortConfig,
                                      const WelcomeBackRemoteConfig& longConfig);
    // The 1-based step claimable now (the first at once, each next on a later UTC day than the
    // last claim); 0 when none.
    static int32_t AvailableStep(const WelcomeBackState& state, int64_t now);
    // Records a claim of step in cycle; false (nothing changed) unless it is that cycle's
    // available step.
    static bool Claim(WelcomeBackState& state, const std::string& cycle, int32_t step, int64_t now);
    // Counts the current cycle as a participation once; true when it did.
    static bool EnsureTrackingCycle(WelcomeBackState& state);
    // "{lapseDays}_{step}_{claimedToday}" for the state at `nowUnixSeconds` (invariant culture).
    // Claimed today (a cycle, claimed steps above 0, a last claim on the same UTC day as now): the
    // step is the claimed steps and the flag 1. Otherwise the flag is 0 and the step is the next
    // unclaimed one while the cycle is active, else 0.
    static std::string LapseValue(const WelcomeBackState& state, int64_t nowUnixSeconds);
    // A new cycle id: 32 lowercase hexadecimal digits of a random identifier.
    static std::string NewCycleId();
};
