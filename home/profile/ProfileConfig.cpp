#include "home/profile/ProfileConfig.h"

#include "platform/engine/RecordAsset.h"

void ProfileConfig::EnsureRegistered() {
    platform::EnsureRecordAssetRegistered<ProfileConfig>();
}

ProfileConfig* ProfileConfig::Instance() {
    EnsureRegistered();
    return Quickfen::SingletonSO<ProfileConfig>::Instance();
}

const AvatarReward* ProfileConfig::GetAvatarRewardByType(AvatarType type) const {
    for (const auto& entry : listAvatarRewards)
        if (entry.avatarType == type) return &entry;
    return nullptr;
}

const FrameReward* ProfileConfig::GetFrameRewardByType(FrameType type) const {
    for (const auto& entry : listFrameRewards)
        if (entry.frameType == type) return &entry;
    return nullptr;
}
