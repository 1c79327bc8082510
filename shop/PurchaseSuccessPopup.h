#pragma once
// The reward presentation shown after a purchase or a claim: the rewards in rows under a title
// and big-reward art chosen by the occasion. Only the list form of Init is here, keeping what it
// was given; the rows, the art, the splash, the coin count-up and the card-pack opening come with
// the purchase presentation and its template.
#include <functional>
#include <string>
#include <vector>

#include "events/Reward.h"
#include "home/frames/FrameBase.h"
#include "shop/BigRewardType.h"

class PurchaseSuccessPopup : public FrameBase {
  public:
    // The name the template is registered under (the class's simple name, where FrameManager
    // looks for it).
    static constexpr const char* TemplateName = "PurchaseSuccessPopup";
    // Registers a template: a UI root carrying the popup (idempotent).
    static void RegisterTemplate();

    // actionHide becomes the popup's one-shot hide callback; actionOnFinishSplash runs when the
    // presentation has finished; placementClaimCardPack is where opened card packs are reported.
    void Init(std::vector<Reward> rewards, BigRewardType index, std::function<void(FrameBase*)> actionHide,
              bool overrideCoin, std::function<void()> actionOnFinishSplash,
              std::string placementClaimCardPack, bool useOrderedRows = false, bool useSingleRow = false);

    const std::vector<Reward>& Rewards() const { return rewards_; }
    BigRewardType Index() const { return index_; }
    bool OverrideCoin() const { return overrideCoin_; }
    const std::function<void()>& ActionOnFinishSplash() const { return actionOnFinishSplash_; }
    const std::string& PlacementClaimCardPack() const { return placementClaimCardPack_; }
    bool UseOrderedRows() const { return useOrderedRows_; }
    bool UseSingleRow() const { return useSingleRow_; }
    int InitCount() const { return initCount_; }

  private:
    std::vector<Reward> rewards_;
    BigRewardType index_ = BigRewardType::Iap;
    bool overrideCoin_ = false;
    std::function<void()> actionOnFinishSplash_;
    std::string placementClaimCardPack_;
    bool useOrderedRows_ = false;
    bool useSingleRow_ = false;
    int initCount_ = 0;
};
