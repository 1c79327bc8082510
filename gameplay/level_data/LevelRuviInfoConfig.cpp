#include "gameplay/level_data/LevelRuviInfoConfig.h"

#include "gameplay/level/PhaseInfo.h"
#include "platform/engine/RecordAsset.h"
#include "platform/engine/Resources.h"

void LevelRuviInfoConfig::EnsureRegistered() {
    platform::EnsureRecordAssetRegistered<LevelRuviInfoConfig>();
}

LevelRuviInfoConfig* LevelRuviInfoConfig::Current() {
    EnsureRegistered();
    return platform::Resources::Load<LevelRuviInfoConfig>(Path);
}

// Comes with the player scoring: the sheet look-up by level type; no level is on a sheet yet.
std::vector<int32_t> LevelRuviInfoConfig::GetBoxSpawnThresholdsInfoFinal(
    int32_t /*levelId*/, const std::vector<int32_t>& baseThresholds, bool& fromSheet) const {
    fromSheet = false;
    return baseThresholds;
}

std::vector<int32_t> LevelRuviInfoConfig::GetBoxSpawnThresholdsInfoFinal(
    int32_t levelId, const std::vector<int32_t>& baseThresholds) const {
    bool fromSheet = false;
    return GetBoxSpawnThresholdsInfoFinal(levelId, baseThresholds, fromSheet);
}

// Comes with the player scoring: no level has a phase plan on a sheet yet.
std::vector<PhaseInfo> LevelRuviInfoConfig::GetPhaseInfoFinal(int32_t /*levelId*/,
                                                              int32_t /*totalRuviCount*/) const {
    return {};
}
