#pragma once
// The game's companion of every store buy button. It sits on the same object as the store's
// ready-made platform::ProductButton (which holds the product id, starts the purchase on the tap
// and reports the store's answers) and adds what the game needs around it: the tap haptic, a
// no-internet tooltip instead of a purchase, the wait cover while the store works (taken down after
// a time-out on the engine's clock), the failed-purchase popup, the "IAPAmountBuy" counter, the
// resume-advertisement flags, and the price and discount labels.
//
// Main thread only; the time-out is a routine stepped once per frame.
#include <functional>
#include <string>

#include "ui_kit/frames/WaitingResponseManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/services/store/StoreService.h"

namespace platform {
class Button;
class ProductButton;
class Text;
}  // namespace platform

class ButtonIAPSupport : public platform::Behaviour {
  public:
    // Seconds after which the wait cover comes down when the store has not answered.
    static constexpr float timeOutWaitingLoadingPopUp = 5.0f;
    // Device-store key of the online buy-button taps.
    static constexpr const char* AmountBuyKey = "IAPAmountBuy";
    static constexpr const char* NoInternetTerm = "TOOLTIP_NO_INTERNET";
    static constexpr float NoInternetTooltipSeconds = 3.0f;

    // Filled at boot. The run's reward popups wait while a purchase started here is on its way
    // (true on the tap, false once the store answered and its popups are done).
    static inline std::function<void(bool blocked)> BlockRewardPopUp;
    // Opens the purchase-failed popup with the action its hiding runs; false when none opened.
    static inline std::function<bool(std::function<void()> onHide)> ShowPurchaseFailed;

    // Template data.
    platform::Ref<platform::Text> _txtPrice;
    bool shouldHandleResume = false;
    platform::Ref<platform::Text> productDiscountText;
    bool enableCatalogPriceFallback = true;

    void Start() override;
    void OnDestroy() override;

    // The tap (also callable directly, as the button's click does).
    void OnClick();

    // Price label: the store's price through IAPPriceFormatter; the fallback fills a catalogue
    // list price ("$4.50") only while no store price was shown.
    void ApplyCatalogPriceFallback();
    void ApplyStorePrice(const platform::StoreProduct* product);

    // The product-fetched answer (also called by the special-deal popups to refresh their prices):
    // price label and discount label ("25%", empty below 1).
    void OnProuctFetChed(const platform::StoreProduct& product);

    // No wait cover (and so neither the failed popup nor the reward-popup flag) for later taps.
    void SetBlockLoading(bool isBlockShowLoading);

    // The ready-made button's result answers; with shouldHandleResume both give the resume-ad
    // logic back its reset.
    void OnPurchaseComplete(const platform::StoreProduct& product);
    void OnPurchaseFailed(const platform::StoreProduct& product,
                          const platform::PurchaseFailureDescription& failure);

    // Ends the open wait (after its minimum time) and then runs onComplete; without an open wait
    // nothing happens and onComplete does not run.
    void TurnOffWaitingPopUp(std::function<void()> onComplete);

    // State, for tools and tests.
    bool IsPurchaseSuccessful() const { return isPurchaseSuccessful; }
    bool IsBlockShowLoading() const { return isBlockShowLoading; }
    bool HasStorePrice() const { return hasStorePrice; }
    bool IsWaiting() const { return _waitingRequest.Id != 0; }
    platform::ProductButton* IapButton() const;

  private:
    void OnPurchaseSuccessForTurnOff(const platform::StoreProduct& product);
    void OnPurchaseFailedForTurnOff(const platform::StoreProduct& product,
                                    const platform::PurchaseFailureDescription& failure);
    platform::Routine WaitTimeOut();
    void Unsubscribe();

    platform::Ref<platform::ProductButton> iapButton;
    platform::Ref<platform::Button> hookedButton;
    WaitingResponseManager::WaitingRequest _waitingRequest;
    bool isPurchaseSuccessful = false;
    bool isBlockShowLoading = false;
    bool hasStorePrice = false;
    platform::RoutineHandle corountineLoadingPopUp;
};
