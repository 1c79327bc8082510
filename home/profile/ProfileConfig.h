#pragma once
// The catalogue of profile cosmetics, the configuration asset "Configs/ProfileConfig": ordered
// lists of avatar, frame and badge entries, each with its type, flat picture (a sprite name), its
// animated art (a template key, what the avatar widget shows), how it is obtained and its
// description. The badges' 3D models, the frames' cell templates and the validation that rewrites
// each entry's name come with the profile popup.
#include <cstdint>
#include <string>
#include <string_view>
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
    // The animated art's template key (what the avatar widget shows); last, so the earlier
    // fields keep their positions.
    std::string avatarObject;
};
PLATFORM_RECORD(AvatarReward, name, avatarSprite, avatarType, profileRewardCatalog, amountToUnlock,
                description, avatarObject)

struct FrameReward {
    std::string name;  // the type's name
    std::string frameSprite;
    FrameType frameType = FrameType::Default;
    ProfileRewardCatalog profileRewardCatalog = ProfileRewardCatalog::None;
    int32_t amountToUnlock = 0;
    std::string description;
    // The animated art's template key (what the avatar widget shows); last, so the earlier
    // fields keep their positions.
    std::string frameObject;
};
PLATFORM_RECORD(FrameReward, name, frameSprite, frameType, profileRewardCatalog, amountToUnlock, description,
                frameObject)

struct BadgeReward {
    std::string name;  // the type's name
    std::string badgeSprite;
    BadgeType badgeType = BadgeType::GoldenSnow;
    ProfileRewardCatalog profileRewardCatalog = ProfileRewardCatalog::None;
    int32_t amountToUnlock = 0;
    std::string description;
    // The animated art's template key (what the avatar widget shows); last, so the earlier
    // fields keep their positions.
    std::string badgeObject;
};
PLATFORM_RECORD(BadgeReward, name, badgeSprite, badgeType, profileRewardCatalog, amountToUnlock, description,
                badgeObject)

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
    const BadgeReward* GetBadgeRewardByType(BadgeType type) const;
    // The first entry whose type name equals the text (the player record's saved form), or nullptr.
    const AvatarReward* GetAvatarRewardByString(std::string_view text) const;
    const FrameReward* GetFrameRewardByString(std::string_view text) const;
    const BadgeReward* GetBadgeRewardByString(std::string_view text) const;
    // The 1-based position of the first entry of the type, 1 when the type is absent (the number
    // the profile-change tracking events carry).
    int32_t GetAvatarId(AvatarType type) const;

    PLATFORM_RECORD_FRIEND(ProfileConfig, listAvatarRewards, listFrameRewards, listBadgeRewards)
};
