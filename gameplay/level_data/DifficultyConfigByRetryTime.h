#pragma once
// Phase plans per level id and number of retries: entry k of a level's list is the plan for its
// k-th retry, the last entry serving every later one. The level manager holds one; no step of the
// level flow looks it up today.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "gameplay/level/PhaseInfo.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/json/Record.h"

class DifficultyConfigByRetryTime : public platform::ScriptableObject {
  public:
    struct ConfigInfo {
        std::vector<PhaseInfo> PhaseInfos;
    };
    struct LevelDifficultyConfigInfor {
        std::string LevelId;
        std::vector<ConfigInfo> ConfigInfos;  // one per retry count, from 0
    };

    std::vector<LevelDifficultyConfigInfor> configInfos;
    const std::vector<LevelDifficultyConfigInfor>& ConfigInfos() const { return configInfos; }

    // Registers the asset type with its JSON reader (idempotent).
    static void EnsureRegistered();

    // The plan of the first entry for that level id at min(retries, last) (negative retries read
    // as 0), keyed by phase id; empty, with an error logged, when the level has no entry (or its
    // entry has no plans).
    std::map<int32_t, PhaseInfo> GetPhaseInfoByRetryTimes(int32_t retryTimes, std::string_view levelId) const;
    // Keyed by phase id; a repeated phase id keeps the first.
    static std::map<int32_t, PhaseInfo> ToDictionaryByPhaseId(const std::vector<PhaseInfo>& phases);
};
PLATFORM_RECORD(DifficultyConfigByRetryTime::ConfigInfo, PhaseInfos)
PLATFORM_RECORD(DifficultyConfigByRetryTime::LevelDifficultyConfigInfor, LevelId, ConfigInfos)
PLATFORM_RECORD(DifficultyConfigByRetryTime, configInfos)
