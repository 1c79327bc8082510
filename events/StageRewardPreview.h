#pragma once
// A stage's reward in the stage tables of the token-style events (token collection, Halloween, each
// track of the season pass): a chest of a level with what it holds, or the rewards themselves.
// Stored in the engine serializer's form, where the list is always present; Preview gives the
// reward cells' form.
#include <vector>

#include "platform/json/Record.h"
#include "ui_kit/rewards/Reward.h"
#include "ui_kit/rewards/RewardPreview.h"

struct StageRewardPreview {
    ChestType chestType = ChestType::None;
    std::vector<Reward> rewards;

    bool operator==(const StageRewardPreview&) const = default;

    RewardPreview Preview() const {
        RewardPreview preview;
        preview.chestType = chestType;
        preview.rewards = rewards;
        return preview;
    }
};
PLATFORM_RECORD(StageRewardPreview, chestType, rewards)
