#pragma once
// The catalogue of profile cosmetics, the configuration asset "Configs/ProfileConfig": ordered
// lists of avatar, frame and badge entries, each with its type, flat picture (a sprite name), its
// animated art (a template key, what the avatar widget shows), how it is obtained and its
// description. Loading validates the asset: every avatar and frame entry's name is rewritten to its
// type's name, the form the player record stores.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/bases/SingletonSO.h"
#include "platform/json/Record.h"
#include "player_data/record/ProfileTypes.h"

// What fills the parameter of a frame's description term.
enum class ProfileDescriptionParamSource : int32_t { None = 0, MasterOrSummerPassName = 1 };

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
    // The frame's own profile cell template key; empty: the popup's common cell.
    std::string frameCellTemplate;
    ProfileDescriptionParamSource descriptionParamSource = ProfileDescriptionParamSource::None;
};
PLATFORM_RECORD(FrameReward, name, frameSprite, frameType, profileRewardCatalog, amountToUnlock, description,
                frameObject, frameCellTemplate, descriptionParamSource)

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
    // The badge's 3D model template key (the badge information popup's view); may be empty.
    std::string badge3DObject;
    // The selection marker's art for this badge in the profile popup.
    std::string spriteSelected;
};
PLATFORM_RECORD(BadgeReward, name, badgeSprite, badgeType, profileRewardCatalog, amountToUnlock, description,
                badgeObject, badge3DObject, spriteSelected)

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
    int32_t GetFrameId(FrameType type) const;
    int32_t GetBadgeId(BadgeType type) const;

    // Rewrites every avatar and frame entry's name to its type's name (run on every load).
    void Validate();

    PLATFORM_RECORD_FRIEND(ProfileConfig, listAvatarRewards, listFrameRewards, listBadgeRewards)
};
