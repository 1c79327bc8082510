#pragma once
// What a reward slot will give, as the reward cells show it: a chest of a level, or a list of
// rewards.
#include <cstdint>
#include <vector>

#include "events/Reward.h"

enum class ChestType : int32_t { None = 0, Level1 = 1, Level2 = 2, Level3 = 3, Level4 = 4, Level5 = 5, Custom = 6 };

struct RewardPreview {
    ChestType chestType = ChestType::None;
    std::vector<Reward> rewards;

    bool IsChest() const { return chestType != ChestType::None; }
    // The first reward; nothing for an empty list.
    const Reward* Primary() const { return rewards.empty() ? nullptr : &rewards.front(); }
};
