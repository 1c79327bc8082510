#pragma once
// One welcome-back gift: a chest (coins, and the boosters above 0) and three time rewards of
// `minutes` each (unlimited hearts, extra box, no advertisements).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/json/Record.h"
#include "ui_kit/rewards/Reward.h"

struct WelcomeBackGift {
    int32_t minutes = 0;
    int32_t coins = 0;
    int32_t broom = 0;     // Clean
    int32_t scissors = 0;  // MagicBox
    int32_t hammer = 0;    // AddSlot
    std::string chestName;
    // The chest picture's resource path.
    std::string chestIcon;

    // Coins (always, even 0), then Clean, MagicBox and AddSlot when above 0.
    std::vector<Reward> ChestRewards() const;
    // The chest rewards, then HeartTime and AddBoxTime of minutes and, unless the player owns
    // permanent no-ads, NoAdTime of minutes (no replacement for the skipped one).
    std::vector<Reward> Rewards(bool permanentNoAds) const;
};
PLATFORM_RECORD(WelcomeBackGift, minutes, coins, broom, scissors, hammer, chestName, chestIcon)
