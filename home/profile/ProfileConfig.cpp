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

const BadgeReward* ProfileConfig::GetBadgeRewardByType(BadgeType type) const {
    for (const auto& entry : listBadgeRewards)
        if (entry.badgeType == type) return &entry;
    return nullptr;
}

const AvatarReward* ProfileConfig::GetAvatarRewardByString(std::string_view text) const {
    for (const auto& entry : listAvatarRewards)
        if (AvatarTypeName(entry.avatarType) == text) return &entry;
    return nullptr;
}

const FrameReward* ProfileConfig::GetFrameRewardByString(std::string_view text) const {
    for (const auto& entry : listFrameRewards)
        if (FrameTypeName(entry.frameType) == text) return &entry;
    return nullptr;
}

const BadgeReward* ProfileConfig::GetBadgeRewardByString(std::string_view text) const {
    for (const auto& entry : listBadgeRewards)
        if (BadgeTypeName(entry.badgeType) == text) return &entry;
    return nullptr;
}

int32_t ProfileConfig::GetAvatarId(AvatarType type) const {
    for (size_t i = 0; i < listAvatarRewards.size(); ++i)
        if (listAvatarRewards[i].avatarType == type) return static_cast<int32_t>(i) + 1;
    return 1;
}
