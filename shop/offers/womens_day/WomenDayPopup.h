#pragma once
// The women's-day gift's popup ("WomenDayPopup"): the current paid pack with its store button and
// the purchases left ("n/2"), and the current free pack, locked while none is pending. Every
// opening first moves the ladder on (WomenDayService::UpdateFreePack). Claiming a free pack grants
// and presents it; then, with both packs of the level done, the popup stays closed (at the last
// level the ladder is finished); otherwise it opens again.
//
// One cached instance. The store buttons' success only hides it: the purchase manager grants,
// presents and counts the purchase.
#include <cstdint>
#include <functional>
#include <vector>

#include "home/frames/FrameBase.h"
#include "platform/engine/Object.h"
#include "platform/services/store/StoreService.h"
#include "ui_kit/kit/KitClickHook.h"

class KitButton;
namespace platform {
class GameObject;
class ProductButton;
class Text;
}  // namespace platform

class WomenDayPopup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "WomenDayPopup";
    static constexpr const char* LockedTooltipTerm = "CHAIN_OFFER_LOCKED_TOOLTIP";
    // Registers the template (idempotent).
    static void RegisterTemplate();

    // Template data.
    platform::Ref<KitButton> btnClose;
    platform::Ref<KitButton> btnFree;
    // One store button per ladder level (the five Blooming Gift products, in order).
    std::vector<platform::Ref<platform::ProductButton>> btnIap;
    platform::Ref<platform::Text> txtBuyLeft;
    platform::Ref<platform::Text> txtPaidPack;
    platform::Ref<platform::Text> txtFreePack;
    platform::Ref<platform::GameObject> lockedFree;

    void Awake() override;
    void OnDestroy() override;
    void OnShow(std::function<void()> onCompleted, bool instant) override;

    void RefreshUI();
    void OnClaimFree();
    void OnPurchaseComplete(const platform::StoreProduct& product);
    void OnClose();

  private:
    bool _isClicked = false;
    KitClickHook hookClose_, hookFree_;
};
