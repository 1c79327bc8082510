#include "events/seasonal/TokenCollectionConfig.h"

#include <string_view>

#include "events/StageThresholds.h"
#include "platform/engine/RecordAsset.h"

void TokenCollectionConfig::EnsureRegistered() {
    platform::EnsureRecordAssetRegistered<TokenCollectionConfig>();
}

TokenCollectionConfig* TokenCollectionConfig::Instance() {
    EnsureRegistered();
    return Quickfen::SingletonSO<TokenCollectionConfig>::Instance();
}

void TokenCollectionConfig::Init() {
    StageThresholds::SortByStage(stages);
    StageThresholds::SortByStage(stageWhenStartCardAlbum);
    BuildThresholds();
    BuildIcons();
}

// The card album's opening comes with the card collection; until then it is never open.
bool TokenCollectionConfig::IsUsingAdjustedStages() const {
    return false;
}

const std::vector<TokenStageEntry>& TokenCollectionConfig::GetActiveStages() const {
    return IsUsingAdjustedStages() ? stageWhenStartCardAlbum : stages;
}

const std::vector<int32_t>& TokenCollectionConfig::Thresholds() {
    if (!thresholdsBuilt_ || thresholdsUseAdjustedStages_ != IsUsingAdjustedStages() ||
        thresholds_.size() != GetActiveStages().size()) {
        BuildThresholds();
    }
    return thresholds_;
}

std::string TokenCollectionConfig::GetKeyIcon(int32_t keyId, KeyIconType iconType) {
    if (icons_.empty()) Init();
    auto found = icons_.find(keyId);
    const auto index = static_cast<size_t>(iconType);
    if (found == icons_.end() || index >= found->second.size()) return {};
    return found->second[index];
}

void TokenCollectionConfig::BuildThresholds() {
    thresholdsUseAdjustedStages_ = IsUsingAdjustedStages();
    thresholds_ = StageThresholds::Cumulative(GetActiveStages());
    thresholdsBuilt_ = true;
}

void TokenCollectionConfig::BuildIcons() {
    icons_.clear();
    // The first key type with an id wins.
    for (const KeyType& key : keyTypes) icons_.emplace(key.id, key.icon);
}
