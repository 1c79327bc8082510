#pragma once
// The popup where the player types a gift code. Redeem claims the code as typed; the popup closes
// only when the reward presentation is about to open (its close action is then replaced by the
// show-reward action), so after any error the player can correct the text still in the field.
#include <functional>
#include <string>

#include "ui_kit/frames/FrameBase.h"
#include "platform/bus/Event.h"
#include "platform/engine/Object.h"
#include "platform/ui/PointerEvents.h"
#include "ui_kit/kit/KitClickHook.h"

namespace platform {
class InputField;
}
class KitButton;
class GiftCodeHandler;

// Turns the selection of the object it sits on (the input field being focused) into an event.
class InputSelectRelay : public platform::Behaviour, public platform::ISelectHandler {
  public:
    platform::Event<> OnSelected;
    void OnSelect(platform::PointerEventData&) override { OnSelected.Invoke(); }
};

class RedeemCodePopUp : public FrameBase {
  public:
    static constexpr const char* TemplateName = "RedeemCodePopUp";
    // Registers the template: "InputCode" (an input field with its relay), "BtnRedeem" and
    // "BtnClose" (idempotent).
    static void RegisterTemplate();

    platform::Ref<KitButton> redeemButton;
    platform::Ref<KitButton> closeButton;
    platform::Ref<platform::InputField> inputField;
    std::function<void()> closeAction;
    std::function<void()> onShowRewardAction;
    // The handler claims go to; empty: the scene's handler at the click, else the game's own
    // (RuviGiftCodeHandler::Instance(), made on first use).
    platform::Ref<GiftCodeHandler> handler;

    // Keeps both actions and empties the field.
    void Init(std::function<void()> closeAction, std::function<void()> onShowReward);

    void OnInputSelected();
    void OnClickRedeemButton();
    void OnClose();

    void Awake() override;
    void OnDestroy() override;

  private:
    KitClickHook hookRedeem_;
    KitClickHook hookClose_;
    platform::Ref<InputSelectRelay> hookedRelay_;
};
