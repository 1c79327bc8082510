#pragma once
// The card of a running level kit, shared by the home shop's limited offers and the continue
// screen's banner carousel. It shows the one pack of the kit (the player record's pack index),
// its sale tag and a countdown to the kit's end; the buy buttons only sell: the purchase manager
// grants, records the purchase day and raises the kit's purchase event, on which the owner
// removes the card.
//
// The owner hooks the three callback lists: OnFinish (the window ended), OnClick (a buy button was
// tapped) and OnCancelPurchase (the store answered a failure or a cancel). The countdown runs
// while the card is enabled; the analytics earn placement follows the card on the continue screen
// only, and goes back to the screen's own placement when the card is disabled.
// Main thread only.
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "analytics/Metricove.h"
#include "framework/events/IapLogicId.h"
#include "platform/bus/Event.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/services/store/StoreService.h"
#include "platform/time/DateTime.h"
#include "platform/time/TimeSpan.h"
#include "shop/IAPRewardCatalogSO.h"

namespace platform {
class GameObject;
class ProductButton;
class Text;
}  // namespace platform
class IAPItemView;
class KitButton;

class LevelKitOfferBase : public platform::Behaviour {
  public:
    static constexpr int32_t PackCount = 4;
    static constexpr const char* FinishedText = "Finished";
    static constexpr const char* SaleTagFormat = "{0}%";

    struct PackDefinition {
        IapLogicId LogicId;
        ::ResourceEarnPlacement ResourceEarnPlacement;
        const char* PackName;
    };

    // One buy button per pack index (position = index - 1): the tap and the store's answers.
    struct PurchaseButton {
        platform::Ref<platform::GameObject> object;
        platform::Ref<KitButton> button;
        platform::Ref<platform::ProductButton> store;
    };

    // Template data.
    platform::Ref<IAPItemView> packageView;
    std::array<PurchaseButton, PackCount> purchaseButtons;
    platform::Ref<platform::Text> saleTagText;
    // Kept for the templates; the tag always reads SaleTagFormat.
    platform::Ref<platform::Text> saleTagFormat;
    platform::Ref<platform::Text> eventTimer;

    platform::Event<> OnFinish;
    platform::Event<> OnClick;
    platform::Event<> OnCancelPurchase;

    // shopPackage: the card sits in the home shop (else on the continue screen).
    void Init(bool shopPackage);
    bool TryGetPackDefinition(int32_t packIndex, PackDefinition& definition) const;
    // Without an entry the percent is 0.
    void SetSaleTag(const IAPRewardCatalogSO::Entry* entry);
    void SetupPackageView(const IAPRewardCatalogSO::Entry& entry);
    void SetAllPurchaseButtonsActive(bool active);
    void SetPackageViewActive(bool active);
    void SendIAPShowEvent(int32_t packIndex);
    void SetResourceEarnPlacement(bool enable);
    void PurchaseSuccess(const platform::StoreProduct& product);
    void PurchaseFailed(const platform::StoreProduct& product, const platform::PurchaseFailureDescription& reason);
    platform::Routine RunEventTimer();

    bool IsShopPackage() const { return _isShopPackage; }
    int32_t PackIndex() const { return packIndex_; }

    void Awake() override;
    // A card nobody set up by its first frame is a continue-screen card (the shop sets its cards
    // up as it places them): it sets itself up as one.
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  protected:
    virtual std::span<const PackDefinition> GetPackDefinitions() const = 0;
    virtual int32_t GetLastShowUIVer() const = 0;
    virtual platform::DateTime GetEndTime() const = 0;
    virtual void SetBackgroundsAndTitlesActive(int32_t uiVersion) = 0;
    virtual std::string FormatTimer(platform::TimeSpan remaining) const = 0;

    // The shared layout of both cards' templates; each card adds its artwork.
    static void Build(platform::GameObject& root, LevelKitOfferBase& offer);

  private:
    void OnPurchaseButtonClicked();
    void StopEventTimer();

    platform::RoutineHandle timer_;
    bool _isShopPackage = false;
    // Set by Init: until then the card does not know which placement it may take.
    bool initialized_ = false;
    int32_t packIndex_ = 0;
};
