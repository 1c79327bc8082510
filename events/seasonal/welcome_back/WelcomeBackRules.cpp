#include "events/seasonal/welcome_back/WelcomeBackRules.h"

#include <algorithm>
#include <limits>
#include <string>

#include "platform/engine/Random.h"

namespace {

constexpr int64_t kSecondsPerDay = WelcomeBackRules::SecondsPerDay;
constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();


// later − earlier, never below 0. The times come from a saved record that a cloud restore may
// have filled with anything, so the difference saturates instead of overflowing.
int64_t Elapsed(int64_t earlier, int64_t later) {
    int64_t elapsed = 0;
    if (__builtin_sub_overflow(later, earlier, &elapsed)) return later > earlier ? std::numeric_limits<int64_t>::max() : 0;
    return std::max<int64_t>(0, elapsed);
}

int32_t ToInt32(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, 0, kInt32Max));
}

}  // namespace

int32_t WelcomeBackRules::StepCount(WelcomeBackTier tier) {
    return tier == WelcomeBackTier::Long ? 3 : 1;
}

void WelcomeBackRules::BeginVisit(WelcomeBackState& state, int64_t legacy, int64_t now, int64_t localNow,
                                  bool trusted) {
    state.debugVisitStartedUtc = now;
    if (state.version != 0 || state.HasParticipated() || state.lastActiveUtc != 0) {
        state.debugPreviousActivityUtc = state.lastActiveUtc;
        state.debugPreviousActivityTrusted = state.lastActiveTrusted;
        state.debugPreviousActivityUsesLegacy = false;
    } else {
        // The first visit since the gift existed: a player who played before is measured from
        // the last login; a login in the future (a clock once set forward) counts for nothing.
        state.debugPreviousActivityUtc = legacy;
        state.lastActiveUtc = legacy > 0 && legacy < now ? legacy : now;
        state.debugPreviousActivityTrusted = false;
        state.debugPreviousActivityUsesLegacy = true;
    }
    if (state.version == 0) state.version = 1;

    // A running cycle is not interrupted by a new absence, nor is the absence kept for later.
    if (state.IsActive()) {
        TouchActivity(state, now, trusted);
        return;
    }

    if (state.lastActiveUtc > 0 && state.lastActiveUtc < now) {
        if (state.pendingReturnUtc != 0) {
            state.laterOfflineReturns.push_back(WelcomeBackReturn{state.lastActiveUtc, now, localNow, trusted});
        } else {
            state.pendingPreviousUtc = state.lastActiveUtc;
            state.pendingReturnUtc = now;
            state.pendingReturnLocalUtc = localNow;
            state.pendingReturnTrusted = trusted;
        }
    }
    TouchActivity(state, now, trusted);
}

void WelcomeBackRules::TouchActivity(WelcomeBackState& state, int64_t now, bool trusted) {
    // The lapse first: the day's first activity measures the gap from the one before it.
    RefreshLapse(state, now, false);
    state.lastActiveUtc = now;
    state.lastActiveTrusted = trusted;
}

bool WelcomeBackRules::RefreshLapse(WelcomeBackState& state, int64_t now, bool continuousPlay) {
    const int64_t day = UtcDay(now);
    if (state.lapseInitialized && day == state.lapseDayUtc) return false;

    int64_t lapse = 0;
    if (state.lastActiveUtc >= 1 && now >= state.lastActiveUtc) lapse = day - UtcDay(state.lastActiveUtc);
    // Played through midnight: one day since the last count, whatever the last activity says.
    if (state.lapseInitialized && continuousPlay && state.lapseDayUtc < day) lapse = 1;

    state.lapseDays = ToInt32(lapse);
    state.lapseDayUtc = day;
    state.lapseInitialized = true;
    return true;
}

bool WelcomeBackRules::ResolveReturn(WelcomeBackState& state, const WelcomeBackRemoteConfig& shortConfig,
                                     const WelcomeBackRemoteConfig& longConfig) {
    if (state.IsActive()) return false;
    if (state.pendingReturnUtc == 0) return false;

    int64_t elapsed = Elapsed(state.pendingPreviousUtc, state.pendingReturnUtc);
    WelcomeBackTier tier = SelectTier(elapsed, shortConfig, longConfig);
    if (tier == WelcomeBackTier::None) {
        // The pending return was too short; a later one in the queue may still earn a gift.
        for (const WelcomeBackReturn& later : state.laterOfflineReturns) {
            const int64_t laterElapsed = Elapsed(later.previousUtc, later.returnUtc);
            const WelcomeBackTier laterTier = SelectTier(laterElapsed, shortConfig, longConfig);
            if (laterTier != WelcomeBackTier::None) {
                elapsed = laterElapsed;
                tier = laterTier;
                break;
            }
        }
    }
    state.ClearPending();
    if (tier == WelcomeBackTier::None) return true;

    state.cycleId = NewCycleId();
    state.tier = tier;
    state.offlineDays = ToInt32(elapsed / kSecondsPerDay);
    state.claimedSteps = 0;
    state.lastClaimUtc = 0;
    state.firstShownUtc = 0;
    return true;
}

WelcomeBackTier WelcomeBackRules::SelectTier(int64_t elapsed, const WelcomeBackRemoteConfig& shortConfig,
                                             const WelcomeBackRemoteConfig& longConfig) {
    if (longConfig.enabled && elapsed >= int64_t{longConfig.min_offline_days} * kSecondsPerDay)
        return WelcomeBackTier::Long;
    if (shortConfig.enabled && elapsed >= int64_t{shortConfig.min_offline_days} * kSecondsPerDay)
        return WelcomeBackTier::Short;
    return WelcomeBackTier::None;
}

int32_t WelcomeBackRules::AvailableStep(const WelcomeBackState& state, int64_t now) {
    if (!state.HasCycle() || state.claimedSteps >= state.StepCount()) return 0;
    // Calendar days, not 24 hours: a gift claimed at 23:59 UTC lets the next one open at 00:00.
    if (state.claimedSteps != 0 && UtcDay(state.lastClaimUtc) >= UtcDay(now)) return 0;
    const int32_t step = state.claimedSteps + 1;
    // A restored record with a negative count has no step to claim rather than step 0 or below.
    return step >= 1 ? step : 0;
}

bool WelcomeBackRules::Claim(WelcomeBackState& state, const std::string& cycle, int32_t step, int64_t now) {
    if (step < 1 || state.cycleId != cycle || step != AvailableStep(state, now)) return false;
    const int32_t counted = std::max(state.trackingStageIndex, state.claimedSteps);
    state.trackingStageIndex = counted < kInt32Max ? counted + 1 : counted;
    state.claimedSteps = step;
    state.lastClaimUtc = now;
    TouchActivity(state, now, true);
    return true;
}

bool WelcomeBackRules::EnsureTrackingCycle(WelcomeBackState& state) {
    if (!state.HasCycle() || state.trackingCycleId == state.cycleId) return false;
    state.trackingCycleId = state.cycleId;
    if (state.participationIndex < kInt32Max) ++state.participationIndex;
    return true;
}

std::string WelcomeBackRules::LapseValue(const WelcomeBackState& state, int64_t nowUnixSeconds) {
    int32_t step = 0;
    int32_t claimedToday = 0;
    if (state.HasCycle() && state.claimedSteps > 0 && state.lastClaimUtc > 0 &&
        UtcDay(state.lastClaimUtc) == UtcDay(nowUnixSeconds)) {
        step = state.claimedSteps;
        claimedToday = 1;
    } else if (state.IsActive()) {
        step = state.claimedSteps + 1;
    }
    // std::to_string writes integers without grouping or locale marks.
    return std::to_string(state.lapseDays) + "_" + std::to_string(step) + "_" + std::to_string(claimedToday);
}

std::string WelcomeBackRules::NewCycleId() {
    // A version-4 identifier from the engine's device-seeded generator, without its dashes.
    return platform::Guid::NewGuid().ToString("N");
}
