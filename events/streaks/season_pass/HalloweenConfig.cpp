/*
 * Keeps two stage tables sorted, picks the active one at each read and caches the running candy
 * totals built from it. Init has to sort the tables before the totals or the clamped lookup mean
 * anything, because both treat an entry's position as its stage number. The cached totals remember
 * which table they came from.
 */
#include "events/streaks/season_pass/HalloweenConfig.h"

#include <string_view>

#include "events/StageThresholds.h"
#include "events/cards/CardConfig.h"
#include "platform/engine/Debug.h"
#include "platform/engine/RecordAsset.h"

void HalloweenConfig::EnsureRegistered() {
    platform::EnsureRecordAssetRegistered<HalloweenConfig>();
}

HalloweenConfig* HalloweenConfig::Instance() {
    EnsureRegistered();
    return Quickfen::SingletonSO<HalloweenConfig>::Instance();
}

void HalloweenConfig::Init() {
    // Both tables: a card season starting later switches to the other without a new Init.
    StageThresholds::SortByStage(stages);
    StageThresholds::SortByStage(stageWhenStartCardAlbum);
    BuildThresholds();
}

bool HalloweenConfig::IsUsingCardAlbumStages() const {
    if (cardConfig.empty() || stageWhenStartCardAlbum.empty()) return false;
    const CardConfigSO* card = CardConfig::Config();
    return card && card->IsCardCollectionFeature();
}

const std::vector<HalloweenStageEntry>& HalloweenConfig::ActiveStages() const {
    return IsUsingCardAlbumStages() ? stageWhenStartCardAlbum : stages;
}

const std::vector<int32_t>& HalloweenConfig::Thresholds() {
    // A card season that starts or ends between two reads flips the comparison and forces a
    // rebuild. The caller gets a reference to the cache, so a later rebuild changes what it still
    // holds.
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
    // Searches by stage number, so an unlisted stage gives 1, not a neighbour's value.
    for (const HalloweenStageEntry& entry : ActiveStages())
        if (entry.stage == stage) return entry.tokenRequired < 1 ? 1 : entry.tokenRequired;
    return 1;
}

HalloweenStageEntry HalloweenConfig::GetStage(int32_t stage) const {
    const auto& active = ActiveStages();
    if (active.empty()) {
        platform::Debug::LogError("hallo_ween: HalloweenConfig chưa có stage nào");
        return {};
    }
    const int32_t last = static_cast<int32_t>(active.size()) - 1;
    // With five entries, -1 gives entry 0 and 9 gives entry 4.
    return active[static_cast<size_t>(stage < 0 ? 0 : stage > last ? last : stage)];
}
