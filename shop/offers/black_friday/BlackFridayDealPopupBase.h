#pragma once
// What the two Black Friday deal popups share: the close and purchase actions their openers pass
// (the out-of-coin chain, the purchase route that reopens a popup with the animated unlock), and
// the once-per-showing close guard.
#include <functional>
#include <utility>

#include "ui_kit/frames/FrameBase.h"

class BlackFridayDealPopupBase : public FrameBase {
  public:
    // updateLockedState: the buttons change with their animations (after a purchase), else at once.
    void Init(bool updateLockedState, std::function<void()> onPurchaseComplete) {
        _onPurchaseComplete = std::move(onPurchaseComplete);
        ApplyLockedState(updateLockedState);
    }
    // The same, with an action run when the popup closes (stored first).
    void Init(std::function<void()> onClose, bool updateLockedState, std::function<void()> onPurchaseComplete) {
        _onClose = std::move(onClose);
        Init(updateLockedState, std::move(onPurchaseComplete));
    }

    bool IsClicked() const { return _isClicked; }

  protected:
    virtual void ApplyLockedState(bool animated) = 0;
    // Runs and clears the action (it may set a new one meanwhile).
    static void RunOnce(std::function<void()>& action) {
        std::function<void()> run = std::move(action);
        action = nullptr;
        if (run) run();
    }

    bool _isClicked = false;
    std::function<void()> _onClose;
    std::function<void()> _onPurchaseComplete;
};
