#pragma once
// Places the season pass's pack item (MasterPassShopItem, built from the running skin's shop pack
// template) in its host: the shop page's limited-offer carousel, or the continue screen's banner
// carousel. The item is offered while the pass cycle is started, not ended, not over in real time
// and its premium pass not bought; every refresh takes it away once that no longer holds, or when
// the running cycle took another skin than the one the item was made for.
//
// The component subscribes to the pass purchase while it exists; the item itself is its host's
// child and goes with it. Main thread only.
#include <cstdint>
#include <string>

#include "analytics/Metricove.h"
#include "platform/bus/Event.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/UIEvent.h"

namespace platform {
class RectTransform;
class Transform;
}  // namespace platform
struct MasterPassArgs;
struct MasterPassPayload;

class MasterPassShopPackManager : public platform::Behaviour {
  public:
    // ---- set by the host ----
    // Invoked after every refresh (the hosting list lays itself out again); a throwing listener
    // is logged and the refresh goes on.
    platform::UIEvent<> onRefreshUI;
    // Where the item is made; the manager's own object when unset.
    platform::Ref<platform::Transform> parent;
    std::string gameObjectTagWhenEnableScrollItem = "ShopOfferItems";
    std::string gameObjectTagWhenDisableScrollItem = "Untagged";
    // Raised before a refresh removes the item (the carousel drops its banner).
    platform::Event<> OnRemoveItem;
    // Refresh on every enabling (the continue carousel turns it off: it refreshes by itself).
    bool AutoRefreshEnable = true;

    // The offer rule for a record: started, not ended, not over in real time, premium not bought.
    static bool IsEnableItem(const MasterPassPayload* payload);
    // The same for the stored pass record.
    static bool IsEnableItem();

    // Makes the item when the pass is offered (once, unless ignoreCheckInit): under parent, at
    // scale 1 and the origin, first among its siblings for the home shop, active by forceSetActive.
    // Without a template for the skin nothing is made, and the manager still counts as set up.
    void Init(IAPPlacement placement, bool ignoreCheckInit = false, bool forceSetActive = true);
    // Keeps the item (activating it) or removes it (raising OnRemoveItem first), then onRefreshUI.
    void RefreshUI();
    // Destroys the item; the manager is no longer set up.
    void RemoveItem();
    // The tag the hosting scroll list gives the item while it lists it / after.
    void EnableTag();
    void DisableTag();
    void OnBuyMasterPass(MasterPassArgs args);

    platform::RectTransform* item() const { return item_.Get(); }
    bool hasInit() const { return hasInit_; }
    int32_t itemEventId() const { return itemEventId_; }

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

  private:
    platform::Ref<platform::RectTransform> item_;
    bool hasInit_ = false;
    int32_t itemEventId_ = -1;
};
