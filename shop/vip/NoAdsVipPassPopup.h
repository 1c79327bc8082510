#pragma once
// The popup that sells the no-ads VIP packs. Cached by the popup manager and shown again and
// again: every showing takes a fresh snapshot of the record's vipPassPurchaseCount, so a pack
// bought while it shows (the count moved and the pass runs) is told apart from a mere refresh.
//
// Openers bind it from the push option: FrameManager::Push<NoAdsVipPassPopup>([](auto* p) {
// p->Bind(placement, onClose, onPurchaseStarted, onPurchaseFlowDone); }). A purchase runs
// onPurchaseStarted, hands onPurchaseFlowDone to NoAdsVipPass as the after-purchase action (the
// info popup runs it) and hides without onClose; the close button runs onClose once, after the
// hide.
#include <cstdint>
#include <functional>
#include <vector>

#include "analytics/Metricove.h"
#include "ui_kit/frames/FrameBase.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace platform {
class Button;
}
class NoAdsVipPassPackView;

class NoAdsVipPassPopup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "NoAdsVipPassPopup";
    // Registers the template: a row of pack views (one per configured pack, at least two), each
    // with a store product button, and a "BtnClose" button (idempotent).
    static void RegisterTemplate();

    std::vector<platform::Ref<NoAdsVipPassPackView>> packs;
    platform::Ref<platform::Button> btnClose;

    // Stores the four values for the coming showing; answers the popup.
    NoAdsVipPassPopup* Bind(IAPPlacement placement, std::function<void()> onClose,
                            std::function<void()> onPurchaseStarted,
                            std::function<void()> onPurchaseFlowDone);

    // Opens the popup (placement, no close action, the two purchase callbacks) and ends in the
    // frame after it hid, chaining whatever hidden callback it had; ends at once when it cannot
    // be opened.
    static platform::Routine ShowAndWait(IAPPlacement placement, std::function<void()> onPurchaseStarted,
                                         std::function<void()> onPurchaseFlowDone);

    IAPPlacement Placement() const { return placement_; }
    int32_t PurchaseCountAtShow() const { return purchaseCount_; }
    bool HasCloseAction() const { return static_cast<bool>(onClose_); }

    // The close button: hides with onClose (taken and cleared) as the completion.
    void OnClickClose();

    void OnShow(std::function<void()> onCompleted, bool instant) override;
    void Hide(std::function<void()> onCompleted = nullptr, bool instant = false,
              bool holdCallback = false) override;
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void OnPassChanged();
    void RefreshPacks();
    void Unsubscribe();

    std::function<void()> onClose_;
    std::function<void()> onPurchaseStarted_;
    std::function<void()> onPurchaseFlowDone_;
    IAPPlacement placement_ = IAPPlacement::none;
    int32_t purchaseCount_ = 0;
    bool subscribed_ = false;
    platform::Ref<platform::Button> hookedClose_;
};
