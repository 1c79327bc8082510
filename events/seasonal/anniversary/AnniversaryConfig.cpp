/*
 * Loads the two assets and looks entries up by list position. Each Load registers its record type
 * before asking for the asset. Lookups return pointers into the asset's own vectors, valid only
 * while those vectors are not changed.
 */
#include "events/seasonal/anniversary/AnniversaryConfig.h"

#include "platform/engine/RecordAsset.h"
#include "platform/engine/Resources.h"

void AnniversaryConfig::EnsureRegistered() {
    platform::EnsureRecordAssetRegistered<AnniversaryConfig>();
}

AnniversaryConfig* AnniversaryConfig::Load() {
    EnsureRegistered();
    return platform::Resources::Load<AnniversaryConfig>(Path);
}

const AnniversaryStageEntry* AnniversaryConfig::GetStage(int32_t stageId) const {
    // With 3 stages, ids 0 to 2 pass and 3 gives null.
    if (stageId < 0 || stageId >= GetMaxStage()) return nullptr;
    return &stages[static_cast<size_t>(stageId)];
}

void AnniversaryLayoutConfig::EnsureRegistered() {
    platform::EnsureRecordAssetRegistered<AnniversaryLayoutConfig>();
}

AnniversaryLayoutConfig* AnniversaryLayoutConfig::Load() {
    EnsureRegistered();
    return platform::Resources::Load<AnniversaryLayoutConfig>(Path);
}

const AnniversaryLayout* AnniversaryLayoutConfig::GetLayout(int32_t layoutSetIdx, int32_t layoutIdx) const {
    // The set is checked first because the valid layoutIdx range depends on that set's size.
    if (layoutSetIdx < 0 || layoutSetIdx >= static_cast<int32_t>(layoutSets.size())) return nullptr;
    const auto& layouts = layoutSets[static_cast<size_t>(layoutSetIdx)].anniversaryLayouts;
    if (layoutIdx < 0 || layoutIdx >= static_cast<int32_t>(layouts.size())) return nullptr;
    return &layouts[static_cast<size_t>(layoutIdx)];
}
