#include "ads/NoAdsTimeConfigSO.h"

#include "ads/RvTicketConfigSO.h"
#include "platform/engine/RecordAsset.h"
#include "platform/engine/Resources.h"

void NoAdsTimeConfigSO::EnsureRegistered() {
    platform::EnsureRecordAssetRegistered<NoAdsTimeConfigSO>();
}

NoAdsTimeConfigSO* NoAdsTimeConfigSO::Load() {
    EnsureRegistered();
    return platform::Resources::Load<NoAdsTimeConfigSO>(Path);
}

void RvTicketConfigSO::EnsureRegistered() {
    platform::EnsureRecordAssetRegistered<RvTicketConfigSO>();
}

std::string RvTicketConfigSO::LoadIcon() {
    EnsureRegistered();
    const RvTicketConfigSO* config = platform::Resources::Load<RvTicketConfigSO>(Path);
    return config ? config->icon : std::string();
}
