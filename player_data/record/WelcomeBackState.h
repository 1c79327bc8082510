#pragma once
// The returning-player gift state, stored inside the player record as "welcomeBack" (and so saved
// and synced with it). Only the records and their derived reads are here; the rules that change
// them live with the gift itself.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/json/Record.h"

enum class WelcomeBackTier : int32_t { None = 0, Short = 1, Long = 2 };

struct WelcomeBackReturn {
    int64_t previousUtc = 0;
    int64_t returnUtc = 0;
    int64_t returnLocalUtc = 0;
    bool trusted = false;
};
PLATFORM_RECORD(WelcomeBackReturn, previousUtc, returnUtc, returnLocalUtc, trusted)

struct WelcomeBackState {
    int32_t version = 0;
    int64_t lastActiveUtc = 0;
    bool lastActiveTrusted = false;
    int64_t debugPreviousActivityUtc = 0;
    int64_t debugVisitStartedUtc = 0;
    bool debugPreviousActivityTrusted = false;
    bool debugPreviousActivityUsesLegacy = false;
    int64_t pendingPreviousUtc = 0;
    int64_t pendingReturnUtc = 0;
    int64_t pendingReturnLocalUtc = 0;
    bool pendingReturnTrusted = false;
    std::vector<WelcomeBackReturn> laterOfflineReturns;
    std::string cycleId;
    WelcomeBackTier tier = WelcomeBackTier::None;
    int32_t offlineDays = 0;
    int32_t claimedSteps = 0;
    int64_t lastClaimUtc = 0;
    int64_t firstShownUtc = 0;
    bool lapseInitialized = false;
    int64_t lapseDayUtc = 0;
    int32_t lapseDays = 0;
    std::string trackingCycleId;
    int32_t participationIndex = 0;
    int32_t trackingOpenIndex = 0;
    int32_t trackingStageIndex = 0;

    // A gift cycle is open: an id and a tier.
    bool HasCycle() const { return !cycleId.empty() && tier != WelcomeBackTier::None; }
    // Gifts of the cycle's tier: 3 for Long, else 1.
    int32_t StepCount() const { return tier == WelcomeBackTier::Long ? 3 : 1; }
    // A cycle with gifts left to claim.
    bool IsActive() const { return HasCycle() && claimedSteps < StepCount(); }
    // The player has ever taken part (a counted cycle, a showing, a claim, an open cycle).
    bool HasParticipated() const {
        return participationIndex > 0 || trackingOpenIndex > 0 || trackingStageIndex > 0 || claimedSteps > 0 ||
               firstShownUtc > 0 || HasCycle() || !trackingCycleId.empty();
    }
    // Forgets the pending return and the queued ones; the pending trust flag keeps its value.
    void ClearPending() {
        pendingPreviousUtc = 0;
        pendingReturnUtc = 0;
        pendingReturnLocalUtc = 0;
        laterOfflineReturns.clear();
    }
};
PLATFORM_RECORD(WelcomeBackState, version, lastActiveUtc, lastActiveTrusted, debugPreviousActivityUtc,
                debugVisitStartedUtc, debugPreviousActivityTrusted, debugPreviousActivityUsesLegacy,
                pendingPreviousUtc, pendingReturnUtc, pendingReturnLocalUtc, pendingReturnTrusted,
                laterOfflineReturns, cycleId, tier, offlineDays, claimedSteps, lastClaimUtc, firstShownUtc,
                lapseInitialized, lapseDayUtc, lapseDays, trackingCycleId, participationIndex,
                trackingOpenIndex, trackingStageIndex)
