/*
 * Picks a level's phase plan by its number of retries and returns it as a map by phase id. The map
 * holds copies, so callers can count its pieces down without touching the asset.
 */
#include "gameplay/level_data/DifficultyConfigByRetryTime.h"

#include <algorithm>

#include "platform/engine/Debug.h"
#include "platform/engine/RecordAsset.h"

void DifficultyConfigByRetryTime::EnsureRegistered() {
    platform::EnsureRecordAssetRegistered<DifficultyConfigByRetryTime>();
}

std::map<int32_t, PhaseInfo> DifficultyConfigByRetryTime::GetPhaseInfoByRetryTimes(
    int32_t retryTimes, std::string_view levelId) const {
    auto found =
        std::find_if(configInfos.begin(), configInfos.end(),
                     [levelId](const LevelDifficultyConfigInfor& info) { return info.LevelId == levelId; });
    // An empty list has to be stopped here: its last index would be -1, which is no valid upper
    // bound for the clamp below.
    if (found == configInfos.end() || found->ConfigInfos.empty()) {
        platform::Debug::LogError("Khong ton tai data config cho level id: " + std::string(levelId));
        return {};
    }
    const auto last = static_cast<int32_t>(found->ConfigInfos.size()) - 1;
    // With three plans, retries 0, 1 and 2 use their own and retry 5 uses index 2.
    const int32_t index = std::clamp(retryTimes, 0, last);
    return ToDictionaryByPhaseId(found->ConfigInfos[static_cast<size_t>(index)].PhaseInfos);
}

std::map<int32_t, PhaseInfo> DifficultyConfigByRetryTime::ToDictionaryByPhaseId(
    const std::vector<PhaseInfo>& phases) {
    std::map<int32_t, PhaseInfo> byId;
    for (const PhaseInfo& phase : phases) byId.emplace(phase.PhaseId, phase);  // keeps the first of an id
    return byId;
}
