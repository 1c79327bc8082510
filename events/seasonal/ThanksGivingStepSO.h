#pragma once
// The Thanksgiving event's steps of the home auto-popup flow.
//
// ThanksGivingStepSO opens the event's screen ("ThanksGivingPopupOptimize") on the first home
// visit of an edition (consuming the cycle's just-started flag) and on the first home visit of
// each later local day of the event's clock, and waits until it hides.
// ThanksGivingFinalRewardStepSO grants the pending final reward and presents it.
// ThanksGivingEndStepSO settles an edition that ended by time with something owed, and presents
// what it paid; it runs when the app enters home, never on the way back from a level.
//
// The main and final-reward steps stay silent while the event's clock is refused; the end step
// does not ask the clock. The reward steps hold the flow at themselves while the presentation
// shows and release it once the reward icons have landed, or when the presentation could not be
// opened or let its finish go unrun, so the flow never stays held.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "home/flow/HomeFlowStepSO.h"
#include "ui_kit/rewards/Reward.h"

class PurchaseSuccessPopup;

// How the reward steps present what they granted.
struct ThanksGivingRewardPresentation {
    // Shows the rewards and runs onFinished once their icons have landed; answers the popup, or
    // null when nothing could be shown.
    using Present = std::function<PurchaseSuccessPopup*(const std::vector<Reward>& rewards,
                                                        std::function<void()> onFinished,
                                                        const std::string& placement)>;
    // Unset: the event's own reward popup (ThanksGivingRewardPopup::Show). Tests install one.
    static inline Present present;
    static PurchaseSuccessPopup* Show(const std::vector<Reward>& rewards, std::function<void()> onFinished,
                                      const std::string& placement);
};

class ThanksGivingStepSO : public HomeFlowStepSO {
  public:
    static constexpr const char* StepName = "ThanksGivingStepSO";
    static constexpr const char* PopupName = "ThanksGivingPopupOptimize";
    enum class Reason : int32_t { FirstTime = 0, DailyReminder = 1 };

    ThanksGivingStepSO() { category = HomeFlowCategory::Utility; }

    bool OnCanExecute() override;
    platform::Routine OnExecute() override;
};

class ThanksGivingFinalRewardStepSO : public HomeFlowStepSO {
  public:
    static constexpr const char* StepName = "ThanksGivingFinalRewardStepSO";
    static constexpr const char* ResumeReason = "ThanksGiving grand prize granted";

    ThanksGivingFinalRewardStepSO() { category = HomeFlowCategory::Utility; }

    bool OnCanExecute() override;
    platform::Routine OnExecute() override;
};

class ThanksGivingEndStepSO : public HomeFlowStepSO {
  public:
    static constexpr const char* StepName = "ThanksGivingEndStepSO";
    static constexpr const char* ResumeReason = "ThanksGiving end event rewards granted";

    ThanksGivingEndStepSO() { category = HomeFlowCategory::Utility; }

    bool OnCanExecute() override;
    platform::Routine OnExecute() override;
};
