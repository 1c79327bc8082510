#pragma once
// The super out-of-coin popup: coin showers 4 to 6 for the lifetime of one super offer, counted
// from its first showing. It never grants coins: its store buttons' completion only ends the
// offer, runs the caller's purchase callback and hides; the purchase manager grants and presents.
//
// One cached instance, so the origin and the showing number inside the offer survive showings.
// An invalid popup (manager off, switch off, mode's event not joined) opens without countdown,
// analytics or callbacks.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/events/IapLogicId.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/services/store/StoreService.h"
#include "ui_kit/frames/FrameBase.h"
#include "ui_kit/kit/KitClickHook.h"

namespace platform {
class Text;
}
class KitButton;
class IAPRewardCatalogSO;
class OutOfCoinMoreOffersButton;

class SuperOutOfCoinPopup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "SuperOutOfCoinPopup";
    // "Panel" with "TxtTimer", "BtnClose" and the buy buttons "BtnShower4" to "BtnShower6" (idempotent).
    static void RegisterTemplate();

    struct Pack {
        const char* productId;
        const char* showPackName;
        IapLogicId logicId;
    };
    static constexpr Pack Packs[3] = {
        {"puzzle.tanglory.mirthwind.coinshower4", "out_of_coin_shower4", IapLogicId::CoinShower4},
        {"puzzle.tanglory.mirthwind.coinshower5", "out_of_coin_shower5", IapLogicId::CoinShower5},
        {"puzzle.tanglory.mirthwind.coinshower6", "out_of_coin_shower6", IapLogicId::CoinShower6},
    };
    static constexpr float ShowEventSpacingSeconds = 0.1f;
    static constexpr const char* FinishedText = "Finished";

    // Template / scene data.
    platform::Ref<KitButton> btnClose;
    platform::Ref<platform::Text> timerText;
    platform::Ref<IAPRewardCatalogSO> iAPRewardCatalogSO;
    // Optional: the trip to the shop for more offers, as on the normal out-of-coin popup.
    platform::Ref<OutOfCoinMoreOffersButton> moreOffersButton;
    // Packs whose rewards switch while the card collection runs.
    std::vector<IapLogicId> logicIdHasChanges;
    // Entry animation clips (by name): the card-collection one while the card collection runs.
    std::string animationClipNormal = "SuperOutOfCoinNormal";
    std::string animationClipCard = "SuperOutOfCoinCard";
    // Card collection running (tests replace the probe; the card configuration decides otherwise).
    std::function<bool()> cardCollectionProbe;

    // Registers the template, pushes the popup and runs Init: the router's way in.
    static bool Open(const std::string& openSource, std::function<void()> onClose,
                     std::function<void()> onPurchaseComplete, bool isShowFromIconHome);

    // The manager exists and is on, the switch holds and the mode's event is joined.
    static bool CheckValid();
    void Init(const std::string& openSource, std::function<void()> onClose,
              std::function<void()> onPurchaseComplete, bool isShowFromIconHome);
    static void SetIapPlacement();
    void SetShowFromIconHome(bool value) { isShowFromIconHome = value; }
    void InitDataChangeByCardAlbum();

    void OnShow(std::function<void()> onCompleted, bool instant) override;
    void Hide(std::function<void()> onCompleted = nullptr, bool instant = false,
              bool holdCallback = false) override;
    void OnPurchaseComplete(const platform::StoreProduct& product);
    void OnCloseClicked();
    void OnMoreOffersShopPurchased();

    const std::string& Origin() const { return _origin; }
    int32_t PopupShowInCycleCount() const { return _popupShowInCycleCount; }
    bool IsPurchase() const { return isPurchase; }
    bool IsShowFromIconHome() const { return isShowFromIconHome; }
    bool IsChange() const { return _isChange; }
    bool IsCountdownRunning() const { return countdown_.IsRunning(); }
    // The entry animation clip played at the last showing.
    const std::string& PlayedClip() const { return playedClip_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // One countdown step: writes the text; false when the countdown ends.
    bool Tick();

  private:
    platform::Ref<OutOfCoinMoreOffersButton> hookedMoreOffers_;
    std::function<void()> _onClose;
    std::function<void()> _onPurchaseComplete;
    std::string _origin;
    int32_t _popupShowInCycleCount = 1;
    bool isPurchase = false;
    bool isShowFromIconHome = false;
    bool _isChange = false;
    bool hiding_ = false;
    std::string playedClip_;
    platform::RoutineHandle countdown_;
    platform::RoutineHandle showEvents_;
    KitClickHook hookClose_;

    platform::Routine Countdown();
    platform::Routine ShowEvents();
};
