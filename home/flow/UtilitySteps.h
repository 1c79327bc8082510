#pragma once
// The home-flow steps that belong to no live-ops event: the first no-ads prompt (ad choice), the
// daily reward, the notification-permission prompt, the rate-us prompt, the welcome-back gift, and the season pass's
// end step (here only its benefit reconciliation). Each step's category, name and place are data
// of the profile; every constructor leaves the category Utility.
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

class NotificationPermissionStepSO : public HomeFlowStepSO {
  public:
    // While the player record has the NotificationPrompt mark the step is evaluated whatever the
    // quotas.
    bool IsForcedBeforeCanExecute() const override;
    bool OnCanExecute() override;
    platform::Routine OnExecute() override;
};

// Asked only at level exactly 5: a player who passes it without the prompt is never asked here.
class RateUsStepSO : public HomeFlowStepSO {
  public:
    static constexpr int32_t AskLevel = 5;
    bool OnCanExecute() override;
    platform::Routine OnExecute() override;
};

class WelcomeBackStepSO : public HomeFlowStepSO {
  public:
    bool OnCanExecute() override;
    platform::Routine OnExecute() override;
};

// The season pass's end step. Its end popup comes with the season pass; what it does here is the
// golden-benefit reconciliation on every check and run, which keeps lives and the golden frame
// in line with the pass when the home screen shows. It never opens anything.
class MasterPassEndStepSO : public HomeFlowStepSO {
  public:
    bool OnCanExecute() override;
    platform::Routine OnExecute() override;
};
