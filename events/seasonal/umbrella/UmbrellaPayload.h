#pragma once
// The umbrella missions' saved state (event "party_duties"), one record per player. Mission
// counters run over the whole session; a claim belongs to one (mission, stage) pair. The two claim
// lists are optional so that a record written before they existed reads apart from one holding an
// empty list: the service back-fills them when it reads the record.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/json/RecordOptional.h"

struct UmbrellaStageConfig;

struct MissionProgressData {
    int32_t missionId = 0;
    int32_t currentAmount = 0;
    int32_t lastViewedAmount = 0;
    // Mirrors whether claimedStages holds the payload's current stage; recomputed on every read.
    bool isClaimed = false;
    // The stages this mission was claimed in: the source of truth for claims.
    std::optional<std::vector<int32_t>> claimedStages;

    // A new entry: an empty (present) claim list.
    static MissionProgressData CreateNew(int32_t missionId);
    bool HasClaimedStage(int32_t stageIndex) const;
};
PLATFORM_RECORD(MissionProgressData, missionId, currentAmount, lastViewedAmount, isClaimed, claimedStages)

struct UmbrellaPayload {
    int32_t currentStage = 0;
    bool claimedFinalReward = false;
    std::optional<std::vector<int32_t>> claimedStageRewards;
    bool endedSession = false;
    // Bit k: the cycle year 2026 + k was played to its end (2026 .. 2057).
    int32_t lockedYearMask = 0;
    std::vector<MissionProgressData> progresses;

    // A fresh record: empty (present) lists, zeros, flags off.
    static UmbrellaPayload CreateNew();

    // The mission's entry, appended when missing; a missing claim list is made (holding the
    // current stage when the legacy isClaimed is set); isClaimed is recomputed.
    MissionProgressData& GetProgress(int32_t missionId);
    // Prepares the entries for the stage after previousStage (null when it was missing): claims
    // of the new stage are off, and lastViewedAmount starts at the previous stage's target.
    void ResetStage(const UmbrellaStageConfig* previousStage);
    // Every mission of the target list has a claim for currentStage; false for a missing or
    // empty list.
    bool IsAllSubMissionsClaimed(const std::vector<struct UmbrellaMissionTarget>* targets) const;
    bool HasClaimedStageReward(int32_t stageIndex) const;
};
PLATFORM_RECORD(UmbrellaPayload, currentStage, claimedFinalReward, claimedStageRewards, endedSession, lockedYearMask,
                progresses)
