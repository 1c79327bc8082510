/*
 * Keeps the claim bookkeeping of the saved record: a claim is a stage index in a mission's
 * claimedStages, and isClaimed is a copy of the answer for currentStage. GetProgress refreshes
 * that copy when it hands out an entry, so fetch the entry again after currentStage moves.
 * ResetStage does not advance currentStage; it takes the stage just left.
 */
#include "events/seasonal/umbrella/UmbrellaPayload.h"

#include <algorithm>

#include "events/seasonal/umbrella/UmbrellaConfigSO.h"

namespace {

// An absent list holds nothing, the same answer as an empty one.
bool Holds(const std::optional<std::vector<int32_t>>& list, int32_t value) {
    return list && std::find(list->begin(), list->end(), value) != list->end();
}

}  // namespace

MissionProgressData MissionProgressData::CreateNew(int32_t missionId) {
    MissionProgressData data;
    data.missionId = missionId;
    // The list is made present so that GetProgress does not read the new entry as one lacking
    // per-stage claims.
    data.claimedStages.emplace();
    return data;
}

bool MissionProgressData::HasClaimedStage(int32_t stageIndex) const { return Holds(claimedStages, stageIndex); }

UmbrellaPayload UmbrellaPayload::CreateNew() {
    UmbrellaPayload payload;
    payload.claimedStageRewards.emplace();
    return payload;
}

// The reference points into the progresses vector, so a later call that appends an entry can
// invalidate it.
MissionProgressData& UmbrellaPayload::GetProgress(int32_t missionId) {
    auto it = std::find_if(progresses.begin(), progresses.end(),
                           [missionId](const MissionProgressData& entry) { return entry.missionId == missionId; });
    if (it == progresses.end()) {
        progresses.push_back(MissionProgressData::CreateNew(missionId));
        it = std::prev(progresses.end());
    }
    MissionProgressData& entry = *it;
    if (!entry.claimedStages) {
        // An entry written before claims were kept per stage: its flag was the claim of the stage
        // being played then.
        entry.claimedStages.emplace();
        if (entry.isClaimed) entry.claimedStages->push_back(currentStage);
    }
    // With claims {0, 1} and currentStage 2 the flag comes out false.
    entry.isClaimed = entry.HasClaimedStage(currentStage);
    return entry;
}

void UmbrellaPayload::ResetStage(const UmbrellaStageConfig* previousStage) {
    for (MissionProgressData& entry : progresses) {
        entry.isClaimed = false;
        if (!previousStage) continue;
        // The counter itself runs on: with target 20 and currentAmount 27, only lastViewedAmount
        // becomes 20.
        if (const UmbrellaMissionTarget* target = previousStage->GetTarget(entry.missionId))
            entry.lastViewedAmount = target->targetAmount;
    }
}

bool UmbrellaPayload::IsAllSubMissionsClaimed(const std::vector<UmbrellaMissionTarget>* targets) const {
    if (!targets || targets->empty()) return false;
    for (int32_t missionId = 0; missionId < static_cast<int32_t>(targets->size()); ++missionId) {
        auto it = std::find_if(progresses.begin(), progresses.end(),
                               [missionId](const MissionProgressData& entry) { return entry.missionId == missionId; });
        if (it == progresses.end()) return false;
        // This const query cannot fill in a missing list, so it falls back on the flag.
        const bool claimed = it->claimedStages ? it->HasClaimedStage(currentStage) : it->isClaimed;
        if (!claimed) return false;
    }
    return true;
}

bool UmbrellaPayload::HasClaimedStageReward(int32_t stageIndex) const {
    return Holds(claimedStageRewards, stageIndex);
}
