#include "ads/RvTicketConfigSO.h"

#include "platform/engine/RecordAsset.h"
#include "platform/engine/Resources.h"

void RvTicketConfigSO::EnsureRegistered() {
    platform::EnsureRecordAssetRegistered<RvTicketConfigSO>();
}

RvTicketConfigSO* RvTicketConfigSO::Load() {
    EnsureRegistered();
    // The resource folder keeps what it loaded, so a missing asset is simply asked for again.
    return platform::Resources::Load<RvTicketConfigSO>(Path);
}

std::string RvTicketConfigSO::LoadIcon() {
    const RvTicketConfigSO* config = Load();
    return config ? config->icon : std::string();
}

RvTicketSkipLayout RvTicketConfigSO::Layout() {
    const RvTicketConfigSO* config = Load();
    return config ? config->skipLayout : RvTicketSkipLayout::Default();
}
