/*
 * Loads the board's tiles and rewards from JSON and answers lookups by stage id. The reader is
 * registered with the type registry before the singleton is fetched, and each load ends by
 * clamping the percentages, so the draw gets values from 1 to 100. Lookups check the stage id
 * before they index the list.
 */
#include "shop/offers/dazzling_drop/DazzlingDropConfig.h"

#include <algorithm>
#include <string>

#include "platform/engine/Debug.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/text/Format.h"

namespace {

struct StoredConfig {
    std::vector<NewYearIapReward> Stages;
};
PLATFORM_RECORD(StoredConfig, Stages)

void ReadConfig(std::string_view json, platform::Object& target) {
    auto& config = static_cast<DazzlingDropConfig&>(target);
    // Seeded with the present stages, so whatever the JSON does not overwrite is carried over when
    // the list is moved back.
    StoredConfig stored{config.Stages};
    platform::JsonUtility::FromJsonOverwrite(json, stored);
    config.Stages = std::move(stored.Stages);
    config.ValidatePercentages();
}

}  // namespace

void DazzlingDropConfig::EnsureRegistered() {
    // A static local is initialised once, so repeated calls register the reader a single time.
    static const bool registered = [] {
        platform::TypeRegistry::Register<DazzlingDropConfig>(&ReadConfig);
        return true;
    }();
    (void)registered;
}

DazzlingDropConfig* DazzlingDropConfig::Instance() {
    EnsureRegistered();
    return Quickfen::SingletonSO<DazzlingDropConfig>::Instance();
}

std::optional<std::vector<Reward>> DazzlingDropConfig::GetRewardsByStageId(int32_t stageId) const {
    if (stageId < 0 || stageId >= GetMaxStage()) {
        platform::Debug::LogError(platform::Format("DazzlingDropConfig: Invalid stageId {0}", stageId));
        return std::nullopt;
    }
    return Stages[static_cast<size_t>(stageId)].RewardInfo;
}

int32_t DazzlingDropConfig::GetPercentage(int32_t stageId) const {
    if (stageId < 0 || stageId >= GetMaxStage()) return 0;
    return Stages[static_cast<size_t>(stageId)].Percentage;
}

void DazzlingDropConfig::ValidatePercentages() {
    for (size_t i = 0; i < Stages.size(); ++i) {
        int32_t& p = Stages[i].Percentage;
        // For example, 0 becomes 1, 130 becomes 100, and 45 is left as it is without a log line.
        const int32_t fixed = std::clamp(p, MinPercentage, MaxPercentage);
        if (fixed == p) continue;
        platform::Debug::LogError(platform::Format("DazzlingDropConfig: stage {0} percentage {1} set to {2}",
                                                   static_cast<int32_t>(i), p, fixed));
        p = fixed;
    }
}
