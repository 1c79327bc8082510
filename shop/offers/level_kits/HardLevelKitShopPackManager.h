#pragma once
// Places the running level kits' cards among the home shop's limited offers: one hard-kit card and
// one super-hard-kit card at most, each made when its kit is active at Init, and removed again
// once the kit is no longer active (bought today, or its window ended: the card's countdown asks
// for the refresh). onRefreshUI tells the shop its carousel lost a card.
//
// The purchase events are followed only while the manager is enabled. Main thread only.
#include <string>

#include "analytics/Metricove.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/UIEvent.h"

namespace platform {
class Transform;
}
class HardLevelKitOffer;
class HomeFrame;
class SuperHardLevelKitOffer;
struct PurchaseHardLevelKitArgs;
struct PurchaseSuperHardLevelKitArgs;

class HardLevelKitShopPackManager : public platform::Behaviour {
  public:
    // Raised after a card was removed.
    platform::UIEvent<> onRefreshUI;
    // Where the cards are placed (the manager's own object when unset).
    platform::Ref<platform::Transform> parent;
    // The cards' templates (registered names).
    std::string hardLevelKitOfferTemplate;
    std::string superHardLevelKitOfferTemplate;
    // The home screen, looked up when first needed.
    platform::Ref<HomeFrame> hf;

    // The placement is not used: a shop card leaves the earn placement to the shop.
    void Init(IAPPlacement placement);
    void RefreshUI();
    void CheckEndSession();
    void HandlePurchaseHardLevelKit(PurchaseHardLevelKitArgs args);
    void HandlePurchaseSuperHardLevelKit(PurchaseSuperHardLevelKitArgs args);

    HardLevelKitOffer* HardOffer() const { return _hardLevelKitOffer.Get(); }
    SuperHardLevelKitOffer* SuperHardOffer() const { return _superHardLevelKitOffer.Get(); }

    HardLevelKitShopPackManager();
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    platform::Ref<HardLevelKitOffer> _hardLevelKitOffer;
    platform::Ref<SuperHardLevelKitOffer> _superHardLevelKitOffer;
};
