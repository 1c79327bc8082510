#pragma once
// The home-flow steps that are home's own: the first no-ads prompt (ad choice), the daily reward
// and the rate-us prompt (the survey's step sits with the survey). The features' steps sit in their
// own folders. Each step's category, name and place are data of the profile; every constructor
// leaves the category Utility.
#include <cstdint>

#include "ads/rules/NoAdsPromptService.h"
#include "home/flow/HomeFlowStepSO.h"

// The first no-ads prompt through AdsChoicePopup ("ad_choice_option" on): runs past the quotas
// once a first ordinary interstitial armed it and the player reached "lv_no_ads_eligible".
class AdChoiceStepSO : public HomeFlowStepSO {
  public:
    static constexpr const char* RemoteFlagKey = NoAdsPromptService::AdChoiceOptionKey;
    static constexpr const char* RemoteLevelKey = NoAdsPromptService::EligibleLevelKey;
    bool OnCanExecute() override;
    platform::Routine OnExecute() override;
};

class DailyRewardsStepSO : public HomeFlowStepSO {
  public:
    enum class Reason : int32_t { FirstTime = 0, DailyReminder = 1 };
    static constexpr int32_t ReminderMinLevel = 10;
    bool OnCanExecute() override;
    platform::Routine OnExecute() override;
    // The home screen's daily-reward icon; false without a home screen.
    static bool IsHomeDailyIconActive();
};

// Asked only at level exactly 5: a player who passes it without the prompt is never asked here.
class RateUsStepSO : public HomeFlowStepSO {
  public:
    static constexpr int32_t AskLevel = 5;
    bool OnCanExecute() override;
    platform::Routine OnExecute() override;
};

// Home's own step types (these three and the survey's), under their class names; the boot's
// home-flow wiring calls it once.
void RegisterUtilityHomeFlowSteps();
