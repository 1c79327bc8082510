#pragma once
// The anniversary's pickaxes in the pre-level talk box: what a win of the next level gives while
// the anniversary board can still earn them (the service's rule and its count by mode).
#include <string>

#include "events/streaks/streak_assist/PreLevelManager.h"

class AnniversaryPreLevelRewardsProvider : public PreLevelTalkBoxRewardsProviderBehaviour {
  public:
    static constexpr const char* Key = "birthday_box_pickaxes";

    std::string talkBoxItemPrefab = "talkbox_icon_pickaxe";

    std::string RewardItemKey() const override { return Key; }
    std::string GetPreLevelTalkBoxItemPrefab(LevelModeType /*levelMode*/) const override { return talkBoxItemPrefab; }
    // The service's pickaxes for the mode when a win at the context's level earns some; else 0.
    int32_t GetPreLevelTalkBoxRewardCount(const LevelContext& context) const override;

    // The manager's installer of this provider (boot wiring).
    static void Install();
    static void Uninstall();
};
