#include "events/streaks/season_pass/HalloweenConfig.h"

#include <string_view>

#include "events/StageThresholds.h"
#include "platform/engine/RecordAsset.h"

void HalloweenConfig::EnsureRegistered() {
    platform::EnsureRecordAssetRegistered<HalloweenConfig>();
}

HalloweenConfig* HalloweenConfig::Instance() {
    EnsureRegistered();
    return Quickfen::SingletonSO<HalloweenConfig>::Instance();
}

void HalloweenConfig::Init() {
    StageThresholds::SortByStage(IsUsingCardAlbumStages() ? stageWhenStartCardAlbum : stages);
    BuildThresholds();
}

// Card seasons come with the card collection; until then none runs.
bool HalloweenConfig::IsUsingCardAlbumStages() const {
    return false;
}

const std::vector<HalloweenStageEntry>& HalloweenConfig::ActiveStages() const {
    return IsUsingCardAlbumStages() ? stageWhenStartCardAlbum : stages;
}

const std::vector<int32_t>& HalloweenConfig::Thresholds() {
    if (!thresholdsBuilt_ || thresholdsUseCardAlbumStages_ != IsUsingCardAlbumStages()) BuildThresholds();
    return thresholds_;
}

int32_t HalloweenConfig::GetMaxStage() const {
    const auto& active = ActiveStages();
    return active.empty() ? 0 : active.back().stage;
}

void HalloweenConfig::BuildThresholds() {
    thresholdsUseCardAlbumStages_ = IsUsingCardAlbumStages();
    thresholds_ = StageThresholds::Cumulative(ActiveStages());
    thresholdsBuilt_ = true;
}

int32_t HalloweenConfig::GetTokenRequiredAt(int32_t stage) const {
    for (const HalloweenStageEntry& entry : ActiveStages())
        if (entry.stage == stage) return entry.tokenRequired < 1 ? 1 : entry.tokenRequired;
    return 1;
}
