#pragma once
// The Halloween offer's shop window ("halloween_iap"): its four treat packs. Opened by the home
// screen's Halloween offer icon and by the offer's home-flow step. Each showing reports
// "iap_show" for the four packs, 0.1 s apart, and a popup opened after the offer's cycle has run
// out closes itself right after showing.
//
// One cached instance. Each showing binds the four buy buttons to the packs WickedTreats1 ..
// WickedTreats4 of the reward catalogue (a pack it lacks is hidden). The buy buttons' completion
// only closes: the purchase manager grants and presents the treats.
#include <array>
#include <functional>

#include "events/EventBusMessages.h"
#include "platform/bus/Bus.h"
#include "ui_kit/frames/FrameBase.h"
#include "platform/engine/Object.h"
#include "platform/services/store/StoreService.h"
#include "platform/tween/Tween.h"
#include "ui_kit/kit/KitClickHook.h"

class KitButton;
namespace platform {
class ProductButton;
}

class HalloweenIAPPopup : public FrameBase, public platform::IListener<EventExpiredEvent> {
  public:
    static constexpr const char* TemplateName = "HalloweenIAPPopup";
    static constexpr const char* EventId = "halloween_iap";
    static constexpr const char* PackNames[] = {"halloween1", "halloween2", "halloween3", "halloween4"};
    static constexpr float ShowEventGapSeconds = 0.1f;
    // Registers the template: "Panel" with the four packs' buy buttons and "BtnClose" (idempotent).
    static void RegisterTemplate();

    // Template data.
    platform::Ref<KitButton> btnClose;
    std::array<platform::Ref<platform::ProductButton>, 4> btnBuy;

    void OnShow(std::function<void()> onCompleted, bool instant) override;
    // The buy buttons' completion (while shown): closes once.
    void PurchaseSuccess(const platform::StoreProduct& product);
    // The close button: closes once.
    void OnClose();
    // The offer's joined cycle has no time left; false without the cycle manager or a joined cycle.
    static bool IsEventTimeOver();
    // Ends the showing at the end of the offer: refreshes the payload's clock check, then hides.
    // Nothing without a payload.
    void CallbackEndHalloweenSession();

    bool IsClicked() const { return isClicked; }

    void Awake() override;
    void OnDestroy() override;
    void OnEnable() override;
    void OnDisable() override;
    // The offer's cycle ended while the popup is open: it closes (CallbackEndHalloweenSession).
    void React(const EventExpiredEvent& message) override;

    // Binds the buy buttons to the catalogue's packs, hiding those it does not sell.
    void BindPacks();

  private:
    void CloseOnce();

    bool isClicked = false;
    KitClickHook hookClose_;
    platform::Sequence showEvents_;
};
