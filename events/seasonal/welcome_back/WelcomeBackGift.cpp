#include "events/seasonal/welcome_back/WelcomeBackGift.h"

std::vector<Reward> WelcomeBackGift::ChestRewards() const {
    // The coins row is the chest's face: it is always there, even when a gift carries none.
    std::vector<Reward> rewards{Reward(Reward::Type::Coins, coins)};
    if (broom > 0) rewards.emplace_back(Reward::Type::Clean, broom);
    if (scissors > 0) rewards.emplace_back(Reward::Type::MagicBox, scissors);
    if (hammer > 0) rewards.emplace_back(Reward::Type::AddSlot, hammer);
    return rewards;
}

std::vector<Reward> WelcomeBackGift::Rewards(bool permanentNoAds) const {
    std::vector<Reward> rewards = ChestRewards();
    rewards.emplace_back(Reward::Type::HeartTime, minutes);
    rewards.emplace_back(Reward::Type::AddBoxTime, minutes);
    // A permanent no-ads owner has nothing to gain from ad-free minutes; nothing replaces them.
    if (!permanentNoAds) rewards.emplace_back(Reward::Type::NoAdTime, minutes);
    return rewards;
}
