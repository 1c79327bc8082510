#pragma once
// The Winter Trinkets mini-game's tokens in the pre-level talk box: what a win of the next level
// gives while a mini-game session runs, from player level 20 (1, 2 or 3 by the level's mode).
// The mini-game's switch is off in this version, so it lists nothing until it is turned on.
#include <string>

#include "events/streaks/streak_assist/PreLevelManager.h"

class WinterTrinketsPreLevelRewardsProvider : public PreLevelTalkBoxRewardsProviderBehaviour {
  public:
    static constexpr const char* Key = "winter_trinkets";
    static constexpr int32_t FirstLevel = 20;

    std::string talkBoxItemPrefab = "talkbox_icon_winter_trinkets";

    std::string RewardItemKey() const override { return Key; }
    std::string GetPreLevelTalkBoxItemPrefab(LevelModeType /*levelMode*/) const override { return talkBoxItemPrefab; }
    // A stored session that has started and is neither ended nor finished, the mini-game switched
    // on and the context's level at least 20: the count of the mode; else 0.
    int32_t GetPreLevelTalkBoxRewardCount(const LevelContext& context) const override;

    // The manager's installer of this provider (boot wiring).
    static void Install();
    static void Uninstall();
};
