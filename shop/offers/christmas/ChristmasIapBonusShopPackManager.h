#pragma once
// Places the Christmas bonus offer's card in the shop's limited-offers area and takes it away once
// the offer can no longer be bought. The card is created at most once per manager: by the first
// Init that finds the offer open with a known package; after a refresh has removed it, it does not
// come back in this manager's life.
//
// Not wired into a shop yet: the home shop (which calls Init with `home_shop` in the home scene and
// `ingame_coin_display` in a level, and rearranges its carousel on onRefreshUI) comes later.
// Main thread only.
#include "analytics/Metricove.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/UIEvent.h"

namespace platform {
class Transform;
}
class ChristmasIapBonusShopItem;
class HomeFrame;
struct PurchasedIapBonusArgs;

class ChristmasIapBonusShopPackManager : public platform::Behaviour {
  public:
    // Raised after the card was removed.
    platform::UIEvent<> onRefreshUI;
    // Where the card is placed.
    platform::Ref<platform::Transform> parent;
    // The card's template (an object built from a registered template).
    platform::Ref<ChristmasIapBonusShopItem> itemTemplate;
    // The home screen, looked up when first needed.
    platform::Ref<HomeFrame> hf;
    bool isFirstOpen = true;

    void Init(IAPPlacement placement);
    // Removes the card (raising onRefreshUI) when it should no longer stay.
    void RefreshUI();
    // Lets the home screen close the bonus offer once its time is over.
    void CheckEndSession();

    // The card, or none (never created, or removed).
    ChristmasIapBonusShopItem* instance() const { return instance_.Get(); }
    bool hasInit() const { return hasInit_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void OnPurchasedIapBonus(PurchasedIapBonusArgs& args);

    platform::Ref<ChristmasIapBonusShopItem> instance_;
    bool hasInit_ = false;
};
