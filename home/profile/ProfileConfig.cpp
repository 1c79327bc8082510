/*
 * Loads the cosmetics catalogue and answers lookups in it by type, by saved name or by position.
 * Instance registers the type's reader before asking for the asset, and that reader runs Validate
 * after filling the lists. Lookups scan in list order, so the first of duplicate entries wins, and
 * the pointers they return point into the lists and hold only while those are unchanged.
 */
#include "home/profile/ProfileConfig.h"

#include "platform/engine/TypeRegistry.h"

void ProfileConfig::EnsureRegistered() {
    // The record reader, then validation: a name typed on the asset never disagrees with its type.
    static const bool registered = [] {
        platform::TypeRegistry::Register<ProfileConfig>([](std::string_view json, platform::Object& target) {
            auto& config = static_cast<ProfileConfig&>(target);
            platform::JsonUtility::FromJsonOverwrite(json, config);
            config.Validate();
        });
        return true;
    }();
    (void)registered;
}

// Badge entries are left as loaded. The lookups by string don't depend on these names, as they
// compare with the type's name directly.
void ProfileConfig::Validate() {
    for (auto& entry : listAvatarRewards) entry.name = std::string(AvatarTypeName(entry.avatarType));
    for (auto& entry : listFrameRewards) entry.name = std::string(FrameTypeName(entry.frameType));
}

ProfileConfig* ProfileConfig::Instance() {
    // Must come before the base call, which may load the asset and then needs the reader in place.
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

// Matching is exact and case-sensitive; a saved name that fits no entry gives nullptr, which
// callers must handle.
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

// The id follows list order: an entry at index 2 gets 3, and moving entries changes their ids. A
// result of 1 can mean either the first entry or a type that is not listed.
int32_t ProfileConfig::GetAvatarId(AvatarType type) const {
    for (size_t i = 0; i < listAvatarRewards.size(); ++i)
        if (listAvatarRewards[i].avatarType == type) return static_cast<int32_t>(i) + 1;
    return 1;
}

int32_t ProfileConfig::GetFrameId(FrameType type) const {
    for (size_t i = 0; i < listFrameRewards.size(); ++i)
        if (listFrameRewards[i].frameType == type) return static_cast<int32_t>(i) + 1;
    return 1;
}

int32_t ProfileConfig::GetBadgeId(BadgeType type) const {
    for (size_t i = 0; i < listBadgeRewards.size(); ++i)
        if (listBadgeRewards[i].badgeType == type) return static_cast<int32_t>(i) + 1;
    return 1;
}
