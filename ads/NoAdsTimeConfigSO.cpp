/*
 * Loads the config asset from Path, registering its type first on each call to Load.
 */
#include "ads/NoAdsTimeConfigSO.h"

#include "platform/engine/RecordAsset.h"
#include "platform/engine/Resources.h"

void NoAdsTimeConfigSO::EnsureRegistered() {
    platform::EnsureRecordAssetRegistered<NoAdsTimeConfigSO>();
}

NoAdsTimeConfigSO* NoAdsTimeConfigSO::Load() {
    EnsureRegistered();
    return platform::Resources::Load<NoAdsTimeConfigSO>(Path);
}
