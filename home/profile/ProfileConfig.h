#pragma once
// The catalogue of profile cosmetics, the configuration asset "Configs/ProfileConfig": ordered
// lists of avatar, frame and badge entries, each with its type, flat picture (a sprite name), how
// it is obtained and its description. The animated art templates and the validation that
// rewrites each entry's name come with the profile popup.
#include <cstdint>
#include <string>
#include <vector>

#include "framework/bases/SingletonSO.h"
#include "home/profile/ProfileTypes.h"
#include "platform/json/Record.h"

// How an item is obtained.
enum class ProfileRewardCatalog : int32_t { None = 0, Coin = 1, Ads = 2, Event = 3, Level = 4 };

struct AvatarReward {
    std::string name;  // the type's name
    std::string avatarSprite;
    AvatarType avatarType = AvatarType::Default;
    ProfileRewardCatalog profileRewardCatalog = ProfileRewardCatalog::None;
    int32_t amountToUnlock = 0;
    std::string description;
};
PLATFORM_RECORD(AvatarReward, name, avatarSprite, avatarType, profileRewardCatalog, amountToUnlock,
                description)

struct FrameReward {
    std::string name;  // the type's name
    std::string frameSprite;
    FrameType frameType = FrameType::Default;
    ProfileRewardCatalog profileRewardCatalog = ProfileRewardCatalog::None;
    int32_t amountToUnlock = 0;
    std::string description;
};
PLATFORM_RECORD(FrameReward, name, frameSprite, frameType, profileRewardCatalog, amountToUnlock, description)

struct BadgeReward {
    std::string name;  // the type's name
    std::string badgeSprite;
    BadgeType badgeType = BadgeType::GoldenSnow;
    ProfileRewardCatalog profileRewardCatalog = ProfileRewardCatalog::None;
    int32_t amountToUnlock = 0;
    std::string description;
};
PLATFORM_RECORD(BadgeReward, name, badgeSprite, badgeType, profileRewardCatalog, amountToUnlock, description)

class ProfileConfig : public Quickfen::SingletonSO<ProfileConfig> {
  public:
    // The shared asset, or nullptr (with the logged error) when it is missing; registers the type
    // first, so the first caller needs no set-up.
    static ProfileConfig* Instance();
    static void EnsureRegistered();

    std::vector<AvatarReward> listAvatarRewards;
    std::vector<FrameReward> listFrameRewards;
    std::vector<BadgeReward> listBadgeRewards;

    // The first entry of the type, or nullptr.
    const AvatarReward* GetAvatarRewardByType(AvatarType type) const;
    const FrameReward* GetFrameRewardByType(FrameType type) const;
    // The 1-based position of the first entry of the type, 1 when the type is absent (the number
    // the profile-change tracking events carry).
    int32_t GetAvatarId(AvatarType type) const;

    PLATFORM_RECORD_FRIEND(ProfileConfig, listAvatarRewards, listFrameRewards, listBadgeRewards)
};
