#pragma once
// What a reward slot will give, as the reward cells show it: a chest of a level standing for
// its rewards, or the rewards themselves in display order.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui_kit/rewards/Reward.h"
#include "platform/json/Record.h"

enum class ChestType : int32_t {
    None = 0,
    Level1 = 1,
    Level2 = 2,
    Level3 = 3,
    Level4 = 4,
    Level5 = 5,
    Custom = 6
};

struct RewardPreview {
    ChestType chestType = ChestType::None;
    // Absent (null) is not the same as an empty list: a copy keeps the difference.
    std::optional<std::vector<Reward>> rewards;

    bool IsChest() const { return chestType != ChestType::None; }
    bool IsSingle() const { return !IsChest() && rewards && rewards->size() == 1; }
    // The list's own first reward, whatever the chest; null for no list or an empty one.
    const Reward* Primary() const { return rewards && !rewards->empty() ? &rewards->front() : nullptr; }
    Reward* Primary() { return rewards && !rewards->empty() ? &rewards->front() : nullptr; }

    RewardPreview Clone() const {
        RewardPreview copy;
        copy.chestType = chestType;
        if (rewards) {
            copy.rewards.emplace();
            copy.rewards->reserve(rewards->size());
            for (const Reward& reward : *rewards) copy.rewards->push_back(reward.Clone());
        }
        return copy;
    }

    // JSON as the engine serializer writes it: {"chestType":<int>,"rewards":[...]}. That
    // serializer has no null list: an absent list is written as [] and every read list is
    // present (a null or missing "rewards" reads as an empty list). The record reader has no
    // optional fields, so a preview is read and written through these two, not as a nested
    // record. Malformed text throws platform::ArgumentException.
    std::string ToJson() const;
    static RewardPreview FromJson(std::string_view text);
};
