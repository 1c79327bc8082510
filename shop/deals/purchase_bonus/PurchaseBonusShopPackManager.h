#pragma once
// Places the purchase bonus's entry in the home shop's limited offers while the manager keeps the
// offer visible and the progression is not completed, refreshes it on every session start and
// end, and removes it (raising onRefreshUI, so the shop lays its offers out again) once a refresh
// finds it no longer shown. A removed entry comes back only with a later Init. Main thread only.
#include <string>

#include "analytics/Metricove.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/UIEvent.h"

namespace platform {
class Transform;
}  // namespace platform
class PurchaseBonusManager;
class PurchaseBonusShopItem;
enum class PurchaseBonusEndReason : int32_t;

class PurchaseBonusShopPackManager : public platform::Behaviour {
  public:
    // Raised when the entry was removed.
    platform::UIEvent<> onRefreshUI;
    platform::Ref<platform::Transform> parent;
    platform::Ref<PurchaseBonusShopItem> itemTemplate;
    std::string entryTagWhenEnableScrollItem = "ShopOfferItems";
    std::string entryTagWhenDisableScrollItem = "Untagged";

    // The shop's opening: remembers where it opened from, then places the entry (see Init()).
    void Init(IAPPlacement placement) {
        placement_ = placement;
        Init();
    }
    // Places the entry when none is placed and the offer is to be shown.
    void Init();
    // Refreshes the placed entry; removes it when it is no longer shown.
    void RefreshUI();
    void EnableTag();
    void DisableTag();
    void OnSessionEndAction(PurchaseBonusEndReason) { RefreshUI(); }
    void OnSessionStartAction() { RefreshUI(); }

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    IAPPlacement placement() const { return placement_; }
    PurchaseBonusShopItem* Entry() const { return _instance.Get(); }
    bool HasInit() const { return _hasInit; }

  private:
    IAPPlacement placement_ = IAPPlacement::none;
    platform::Ref<PurchaseBonusShopItem> _instance;
    bool _hasInit = false;
    platform::Ref<PurchaseBonusManager> subscribedManager_;
};
