#pragma once
// The reward types a feature owns (card packs, the token doubler, the nightmare doubler, the
// profile cosmetics) are granted by the handler that feature registers at boot; RewardUtils grants
// the player record's own kinds itself and hands every other kind to its handler. A kind without
// a handler grants nothing, as a kind nothing can grant (Star, Badge, Unknown) does.
//
// Main thread only.
#include <functional>
#include <optional>
#include <string>

#include "ui_kit/rewards/Reward.h"
#include "framework/bases/Registry.h"

// What GrantRewards was asked with, for the handler of one reward.
struct RewardGrant {
    const std::string& reason;
    const std::string& placement;
    // False skips card packs; the two stamp-card flags travel with the packs.
    bool doCard;
    bool participatesInStampCard;
    bool showStampCardPopup;
};

struct RewardTypeHandler {
    // Grants the reward. True when it did and wants the grant recorder to list it; false when it
    // skipped the reward or listed it itself (RewardUtils::GrantRecorder::Record).
    std::function<bool(const Reward&, const RewardGrant&)> grant;
    // The catalogue picture of a profile cosmetic (RewardUtils::GetProfileRewardSprite); none
    // for the other kinds.
    std::function<std::optional<std::string>(const Reward&)> profileSprite;
};

using RewardTypeHandlerRegistry = Registry<Reward::Type, RewardTypeHandler>;

// Keyed by the reward type; the features fill it at boot (boot/wiring/LevelFlow.cpp).
RewardTypeHandlerRegistry& RewardTypeHandlers();
