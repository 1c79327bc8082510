#pragma once
// The Thanksgiving event's screen (template "ThanksGivingPopupOptimize"): one dish per stage with
// its progress, the missions of the browsed stage, the final-reward dish, the tutorial panel and
// the countdown. Claiming happens here: a claimable mission card is tapped, its token flies into
// the stage's dish, and a finished stage presents its reward. The rules are the service's.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui_kit/frames/FrameBase.h"
#include "ui_kit/rewards/Reward.h"

class PurchaseSuccessPopup;

class ThanksGivingPopup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "ThanksGivingPopupOptimize";
    static void RegisterTemplates();

    // Some reward is a card pack.
    static bool HasCardPackReward(const std::vector<Reward>& rewards);
    // The card configuration exists and its album season is running.
    static bool IsCardAlbumInEvent();

    void OnShow(std::function<void()> onCompleted, bool instant) override;
    void Hide(std::function<void()> onCompleted = nullptr, bool instant = false, bool holdCallback = false) override;
};

// Presents the event's rewards in the common reward popup, with the avatars and frames among them
// as pictures in its middle row.
class ThanksGivingRewardPopup {
  public:
    static PurchaseSuccessPopup* Show(const std::vector<Reward>& rewards, std::function<void(FrameBase*)> actionHide,
                                      bool overrideCoin, std::function<void()> actionOnFinishSplash,
                                      const std::string& placementClaimCardPack);
};
