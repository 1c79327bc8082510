#pragma once
// The popup that sells one more box during a level, for coins ("add_box" in the booster price
// table) or for a rewarded advertisement; the box opens at once after the popup has hidden. It
// opens when the player taps a locked box place. Short of coins, the out-of-coin offers run over
// the faded popup. Its advertisements count in the daily counter of the buy-booster popup.
#include <cstdint>
#include <functional>

#include "level_flow/boosters/BoosterPurchasePopupBase.h"

class MoreBasketPopup : public BoosterPurchasePopupBase {
  public:
    static constexpr const char* TemplateName = "MoreBasketPopup";
    static constexpr const char* ResourceName = "add_box";
    static constexpr const char* OutOfCoinSource = "add_box";

    // The coin price; the "add_box" price from Init on.
    int32_t basketCost = 380;

    void Awake() override;
    // The framework's show, then Init.
    void OnShow(std::function<void()> onCompleted, bool instant) override;
    void Init();
    void RefreshUI() override;

    // ---- buttons ----
    void BuyBasketCoin();
    void BuyBasketAds();
    void BuyBasketAdsCount();

    // The bought box: two more boxes come from the easy end of the colour choice, then the next
    // box opens as a normal unlock. Answers whether a box opened; nothing without a running level.
    bool DoMoreBasketAction();

    static void RegisterTemplates();

  protected:
    const char* PopupName() const override { return "MoreBasketPopup"; }

  private:
    void OnAdsGranted();
    // After the hide: the use is reported and the box opens.
    void DeliverAfterHide();
};
