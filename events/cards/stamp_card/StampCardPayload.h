#pragma once
// The player's stamp-card record, kept by the event payload store under "stamp_card" (device key
// "event_stamp_card") as JSON in the field order listed below, enumerations as numbers.
//
// The active cycle lives in the flat fields; cycleStates is the archive of every cycle the record
// still needs (the active one, and ended ones that still owe rewards). Every save copies the flat
// fields into the archive first (StampCardCycleStore::CaptureActive).
//
// Three fields are never written: pendingStampAnimationCount, presentationQueued and
// presentationReason live only in the record held in memory (the payload store keeps the loaded
// instance), so a restart starts them from their new-record values.
#include <cstdint>
#include <string>
#include <vector>

#include "events/cards/stamp_card/StampCardTypes.h"
#include "platform/json/Record.h"

// Reached milestones of one ended cycle still owed to the player. A mask of 0 owes nothing; a
// mask refers to the milestone list of the tier stored with it.
struct StampCardPendingRewardPayload {
    std::string cycleKey;
    StampCardTier tier = StampCardTier::Tier1;
    int32_t milestoneMask = 0;
};
PLATFORM_RECORD(StampCardPendingRewardPayload, cycleKey, tier, milestoneMask)

// One archived cycle.
struct StampCardCyclePayload {
    std::string cycleKey;
    std::string seasonKey;
    int64_t seasonStartUtcTicks = 0;
    int64_t seasonEndUtcTicks = 0;
    int64_t cycleStartUtcTicks = 0;
    int64_t cycleEndUtcTicks = 0;
    int32_t weekNumber = 0;
    StampCardTier tier = StampCardTier::Tier1;
    int32_t stamps = 0;
    int32_t claimedMilestoneMask = 0;
    bool hasShownFirstPopup = false;  // the popup has been shown for this cycle
    bool isResolved = false;          // the cycle has ended and been settled
    std::vector<StampCardPendingRewardPayload> pendingRewards;
};
PLATFORM_RECORD(StampCardCyclePayload, cycleKey, seasonKey, seasonStartUtcTicks, seasonEndUtcTicks,
                cycleStartUtcTicks, cycleEndUtcTicks, weekNumber, tier, stamps, claimedMilestoneMask,
                hasShownFirstPopup, isResolved, pendingRewards)

struct StampCardPayload {
    static constexpr const char* PayloadId = "stamp_card";
    static constexpr int32_t CurrentSchemaVersion = 3;

    int32_t schemaVersion = CurrentSchemaVersion;
    // First moment the player was seen inside an open window with the feature on; a window that
    // ended before it cannot be joined.
    int64_t eligibleSinceUtcTicks = 0;
    bool hasEverJoined = false;
    std::string activeCycleKey;  // the cycle whose state the flat fields hold
    std::vector<StampCardCyclePayload> cycleStates;
    std::string seasonKey;
    int64_t seasonStartUtcTicks = 0;
    int64_t seasonEndUtcTicks = 0;  // inclusive
    std::string currentCycleKey;    // empty when no cycle is active
    int64_t currentCycleStartUtcTicks = 0;
    int64_t currentCycleEndUtcTicks = 0;  // inclusive
    int32_t currentWeekNumber = 0;
    StampCardTier currentTier = StampCardTier::Tier1;
    int32_t stamps = 0;  // never above the max stamps of currentTier
    int32_t claimedMilestoneMask = 0;
    StampCardTier nextTier = StampCardTier::Tier1;  // carried to the next cycle
    std::string lastResolvedCycleKey;
    int64_t lastResolvedCycleEndUtcTicks = 0;  // below 1 while no cycle has ended
    // Memory only: stamps earned since the popup last showed them.
    int32_t pendingStampAnimationCount = 0;
    // Memory only: a popup presentation waits, for the strongest reason queued.
    bool presentationQueued = false;
    StampCardPresentationReason presentationReason = StampCardPresentationReason::None;
    std::string trackingParticipationCycleKey;  // the last cycle reported to analytics as joined
    // Working copy of the active cycle's pending rewards.
    std::vector<StampCardPendingRewardPayload> pendingRewards;
};
// The memory-only fields are left out on purpose: they are never written nor read.
PLATFORM_RECORD(StampCardPayload, schemaVersion, eligibleSinceUtcTicks, hasEverJoined, activeCycleKey, cycleStates,
                seasonKey, seasonStartUtcTicks, seasonEndUtcTicks, currentCycleKey, currentCycleStartUtcTicks,
                currentCycleEndUtcTicks, currentWeekNumber, currentTier, stamps, claimedMilestoneMask, nextTier,
                lastResolvedCycleKey, lastResolvedCycleEndUtcTicks, trackingParticipationCycleKey, pendingRewards)
