/*
 * Writes and reads a preview by way of a stored record whose reward list is a plain vector.
 */
#include "ui_kit/rewards/RewardPreview.h"

namespace {

// The stored form: what the engine serializer sees of a preview.
struct StoredRewardPreview {
    ChestType chestType = ChestType::None;
    std::vector<Reward> rewards;
};
PLATFORM_RECORD(StoredRewardPreview, chestType, rewards)

}  // namespace

std::string RewardPreview::ToJson() const {
    StoredRewardPreview stored;
    stored.chestType = chestType;
    // An absent list leaves the stored one empty, so a round trip turns absent into present and
    // empty.
    if (rewards) stored.rewards = *rewards;
    return platform::JsonUtility::ToJson(stored);
}

RewardPreview RewardPreview::FromJson(std::string_view text) {
    auto stored = platform::JsonUtility::FromJson<StoredRewardPreview>(text);
    RewardPreview preview;
    preview.chestType = stored.chestType;
    preview.rewards = std::move(stored.rewards);
    return preview;
}
