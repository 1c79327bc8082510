/*
 * Ties avatar and frame rewards to the reward registry with two functions each, one that grants
 * and one that finds a picture. Both read the reward's amount as a cosmetic type number, not a
 * quantity, and reject undefined numbers before any cast. Grants go to the player record without
 * asking the catalogue, so a cosmetic missing there is still unlocked and lacks only its picture.
 */
#include "home/profile/ProfileRewardHandlers.h"

#include <string_view>

#include "home/profile/ProfileConfig.h"
#include "level_flow/rewards/RewardTypeHandlers.h"
#include "level_flow/rewards/RewardUtils.h"
#include "platform/engine/Debug.h"
#include "player_data/record/GameData.h"
#include "player_data/record/ProfileTypes.h"

namespace {

// A profile cosmetic's picture from its catalogue entry; a missing entry is logged.
template <class Entry>
std::optional<std::string> CatalogueSprite(const Entry* entry, std::string Entry::*sprite, const char* kind,
                                           std::string_view typeName) {
    if (!entry) {
        platform::Debug::LogError("ProfileConfig thieu entry cho " + std::string(kind) + " " +
                                  std::string(typeName));
        return std::nullopt;
    }
    // An entry without a picture gives the same empty result as a missing one, but silently.
    if ((entry->*sprite).empty()) return std::nullopt;
    return entry->*sprite;
}

bool GrantAvatar(const Reward& reward, const RewardGrant& grant) {
    if (!IsDefinedAvatarType(reward.amount)) return false;
    // Reason and placement pass through unchanged; true says the unlock was requested, not that
    // the avatar was new.
    RewardUtils::PlayerRecord().UnlockAvatar(reward.amount, grant.reason, grant.placement, "avatar");
    return true;
}

bool GrantFrame(const Reward& reward, const RewardGrant& grant) {
    if (!IsDefinedFrameType(reward.amount)) return false;
    // Must come before the unlock: a golden reward leaves the record untouched and reports false,
    // though FrameSprite still looks up its picture.
    if (reward.amount == static_cast<int32_t>(FrameType::Golden)) {
        platform::Debug::LogWarning("Golden frame chi duoc cap qua MasterPass, bo qua reward nay");
        return false;
    }
    RewardUtils::PlayerRecord().UnlockFrame(reward.amount, grant.reason, grant.placement, "frame");
    return true;
}

std::optional<std::string> AvatarSprite(const Reward& reward) {
    if (!IsDefinedAvatarType(reward.amount)) return std::nullopt;
    const auto type = static_cast<AvatarType>(reward.amount);
    const ProfileConfig* config = ProfileConfig::Instance();
    // With no catalogue instance the entry is null, so this ends as a logged missing entry instead
    // of a null dereference.
    return CatalogueSprite(config ? config->GetAvatarRewardByType(type) : nullptr, &AvatarReward::avatarSprite,
                           "avatar", AvatarTypeName(type));
}

std::optional<std::string> FrameSprite(const Reward& reward) {
    if (!IsDefinedFrameType(reward.amount)) return std::nullopt;
    const auto type = static_cast<FrameType>(reward.amount);
    const ProfileConfig* config = ProfileConfig::Instance();
    return CatalogueSprite(config ? config->GetFrameRewardByType(type) : nullptr, &FrameReward::frameSprite,
                           "frame", FrameTypeName(type));
}

}  // namespace

void RegisterProfileRewardHandlers() {
    RewardTypeHandlers().Add(Reward::Type::Avatar, RewardTypeHandler{GrantAvatar, AvatarSprite});
    RewardTypeHandlers().Add(Reward::Type::Frame, RewardTypeHandler{GrantFrame, FrameSprite});
}

void UnregisterProfileRewardHandlers() {
    RewardTypeHandlers().Remove(Reward::Type::Avatar);
    RewardTypeHandlers().Remove(Reward::Type::Frame);
}
