#pragma once
// The two Black Friday deal popups as the purchase road reaches them. Only the classes and their
// Init are here (keeping what Init was given): the popups and their templates come with the Black
// Friday deal screens, so pushing them answers none until then.
#include <functional>
#include <utility>

#include "home/frames/FrameBase.h"

class BlackFridayDealPopupBase : public FrameBase {
  public:
    // closeAction runs when the popup closes, purchaseAction on a purchase; updateLockedState
    // re-reads which deals are unlocked.
    void Init(std::function<void()> closeAction, bool updateLockedState, std::function<void()> purchaseAction) {
        closeAction_ = std::move(closeAction);
        updateLockedState_ = updateLockedState;
        purchaseAction_ = std::move(purchaseAction);
    }
    bool UpdateLockedState() const { return updateLockedState_; }

  private:
    std::function<void()> closeAction_;
    bool updateLockedState_ = false;
    std::function<void()> purchaseAction_;
};

// The massive deal's popup.
class BlackFridayDealPopup : public BlackFridayDealPopupBase {};
// The streak deals' popup.
class SamePriceBiggerPrizePopup : public BlackFridayDealPopupBase {};
