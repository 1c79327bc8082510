#pragma once
// The buy-hearts popup: refills hearts to the cap for coins. Whoever pushes it may set its hide
// callback (onHidden, after the push: showing clears it); the popup runs that callback only when
// it hides after the player got hearts from it. Closing it, or an unlimited-hearts window that
// opens while it shows, hides it without the callback.
//
// Not here yet: the rewarded-advertisement heart (one heart per ad, limited per day by
// "heart_rw" / "heart_rw_limit") and the out-of-coin offer chain, which come with the
// advertisement offers and the shop offers; a coin purchase short of coins spends nothing and
// leaves the popup open.
#include <cstdint>
#include <string>

#include "framework/events/GameConst.h"
#include "home/frames/FrameBase.h"

namespace platform {
class Button;
class Text;
}  // namespace platform

class MoreHeartPopup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "MoreHeartPopup";
    // The refill to the cap costs this many coins (and needs at least that many).
    static constexpr int32_t RefillCost = 300;
    static constexpr const char* Placement = "buy_heart";

    platform::Ref<platform::Button> btnBuyCoin;
    platform::Ref<platform::Button> btnClose;
    platform::Ref<platform::Text> txtRefillCost;
    platform::Ref<platform::Text> txtHeart;
    platform::Ref<platform::Text> txtHeartQuantity;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnShow(std::function<void()> onCompleted, bool instant) override;
    // Drops the hide callback unless the player got hearts since the popup showed.
    void Hide(std::function<void()> onCompleted = nullptr, bool instant = false,
              bool holdCallback = false) override;

    // Clears the tap guard, reports the display, refreshes the texts.
    void Init();
    void RefreshUI();
    // The button handlers.
    void BuyHeartCoin();
    void OnClose();
    // Closes like the close button (the home screen closes an open popup before other popups).
    void CallClose() { OnClose(); }

    bool IsClicked() const { return _isClicked; }
    bool GotHearts() const { return gotHearts_; }

    // "{0} is over. Max Lives reset to {1}." with the current season pass's English name.
    static std::string PassExpiredHeartCapText(int32_t cap);
    // The popup's template under TemplateName (idempotent).
    static void RegisterTemplates();

  private:
    void OnChangeHeart(ChangeHeartArgs args);
    void OnChangeInfiHeart(ChangeInfiHeartArgs args);
    void ShowPassExpiredHeartCapTooltip();

    bool _isClicked = false;
    bool gotHearts_ = false;
};
