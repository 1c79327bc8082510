#pragma once
// The season pass's keys in the pre-level talk box: what a win of the next level adds to a running
// pass from player level 20 on (1, 2 or 3 by the level's mode), with the Festive pass's icon or the
// other passes' one.
#include <string>

#include "events/streaks/streak_assist/PreLevelManager.h"

class MasterPassPreLevelRewardsProvider : public PreLevelTalkBoxRewardsProviderBehaviour {
  public:
    static constexpr const char* Key = "festive_pass_key";
    // The pass earns from the level above this one.
    static constexpr int32_t LastLevelWithoutKeys = 19;

    std::string talkBoxItemFestivePrefab = "talkbox_icon_festive_pass_key";
    std::string talkBoxItemMasterPrefab = "talkbox_icon_master_pass_key";

    std::string RewardItemKey() const override { return Key; }
    std::string GetPreLevelTalkBoxItemPrefab(LevelModeType levelMode) const override;
    // A stored pass whose session has started and not ended, some pass switched on and a player
    // level above 19: the count of the mode; else 0.
    int32_t GetPreLevelTalkBoxRewardCount(const LevelContext& context) const override;

    // The manager's installer of this provider (boot wiring).
    static void Install();
    static void Uninstall();
};
