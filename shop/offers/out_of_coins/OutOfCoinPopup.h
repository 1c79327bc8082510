#pragma once
// The out-of-coin popup: three coin showers at a price that holds for a five-minute offer window.
// The window lives in the player record: it starts at the first showing of a cycle (more than five
// minutes after the last start), and the countdown closes the popup at exactly 300 s. The popup
// never grants coins: its store buttons' completion only ends the window, runs the caller's
// purchase callback and hides; the purchase manager grants and presents the coins.
//
// One cached instance (opened by class name through the out-of-coin router), so the origin and the
// showing number inside the window survive between showings.
#include <cstdint>
#include <functional>
#include <string>

#include "ui_kit/frames/FrameBase.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/services/store/StoreService.h"
#include "ui_kit/kit/KitClickHook.h"

namespace platform {
class GameObject;
class Text;
}  // namespace platform
class KitButton;
class OutOfCoinMoreOffersButton;

class OutOfCoinPopup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "OutOfCoinPopup";
    // "Panel" with "TxtTimer", "BtnClose" and the buy buttons "BtnShower1" to "BtnShower3" (idempotent).
    static void RegisterTemplate();

    // The three packs, as the product catalogue sells them.
    struct Pack {
        const char* productId;
        const char* showPackName;
        const char* purchaseEvent;
    };
    static constexpr Pack Packs[3] = {
        {"puzzle.tanglory.mirthwind.coinshower1", "out_of_coin_shower1", "out_of_coin_purchase_shower1"},
        {"puzzle.tanglory.mirthwind.coinshower2", "out_of_coin_shower2", "out_of_coin_purchase_shower2"},
        {"puzzle.tanglory.mirthwind.coinshower3", "out_of_coin_shower3", "out_of_coin_purchase_shower3"},
    };
    static constexpr float ShowEventSpacingSeconds = 0.1f;

    // Template data.
    platform::Ref<KitButton> btnClose;
    platform::Ref<platform::Text> timerText;
    // The three packs' buy buttons, in pack order.
    platform::Ref<platform::GameObject> showerButtons[3];
    // Optional: every use is skipped when absent.
    platform::Ref<OutOfCoinMoreOffersButton> moreOffersButton;

    // Run by the router right after the push. An empty source keeps the previous origin.
    void Init(const std::string& openSource, std::function<void()> onClose, std::function<void()> onPurchaseComplete,
              bool isShowFromIconHome);

    void OnShow(std::function<void()> onCompleted, bool instant) override;
    void Hide(std::function<void()> onCompleted = nullptr, bool instant = false, bool holdCallback = false) override;

    // The store buttons' completion (a successful purchase of one of the packs).
    void OnPurchaseComplete(const platform::StoreProduct& product);
    void OnCloseClicked();
    // A purchase in the shop opened by the more-offers button: the window is not finished.
    void OnMoreOffersShopPurchased();
    // Placement 13 in "Gameplay", else 12.
    static void SetIapPlacenement();

    const std::string& Origin() const { return _origin; }
    int32_t PopupShowInCycleCount() const { return _popupShowInCycleCount; }
    bool IsPurchase() const { return isPurchase; }
    bool IsShowFromIconHome() const { return isShowFromIconHome; }
    bool IsCountdownRunning() const { return countdown_.IsRunning(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    std::function<void()> _onClose;
    std::function<void()> _onPurchaseComplete;
    std::string _origin;
    int32_t _popupShowInCycleCount = 1;
    bool isPurchase = false;
    bool isShowFromIconHome = false;
    // Set from a hide until the next showing: a second close (or one of a popup never shown) runs
    // no callback and counts no failed offer.
    bool hiding_ = true;
    platform::RoutineHandle countdown_;
    platform::RoutineHandle showEvents_;
    KitClickHook hookClose_;
    platform::Ref<OutOfCoinMoreOffersButton> hookedMoreOffers_;

    platform::Routine Countdown();
    platform::Routine ShowEvents();
    // One countdown step: writes the text; false when the window is over and the popup hid.
    bool Tick();
};
