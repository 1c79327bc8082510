/*
 * Builds the code entry popup, sends the typed text to a gift-code handler and reports the
 * player's steps to analytics. Awake hooks the two buttons and the field's relay, and OnDestroy
 * takes those hooks off again. Init supplies the two actions, so it has to run before the popup is
 * used. A redeem click gives the handler a callback; when it fires, the popup closes through the
 * same OnClose as the close button.
 */
#include "home/gift_code/RedeemCodePopUp.h"

#include <utility>

#include "analytics/FeatureData.h"
#include "analytics/Metricove.h"
#include "home/gift_code/GiftCodeHandler.h"
#include "home/gift_code/RuviGiftCodeHandler.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

FeatureData* GiftCodeFeature() {
    return Metricove::Data().GetFeatureData(FeatureType::gift_code);
}

}  // namespace

void RedeemCodePopUp::RegisterTemplate() {
    UiTemplate::RegisterOnce(TemplateName, [](platform::GameObject& root) {
        auto* popup = root.AddComponent<RedeemCodePopUp>();
        platform::GameObject* panel = UiTemplate::Child(root, "Panel", {0, 0}, {640, 520});
        UiTemplate::TextChild(*panel, "TxtTitle", {0, 200}, {600, 80}, "Redeem code");
        platform::GameObject* input = UiTemplate::Child(*panel, "InputCode", {0, 40}, {520, 100});
        input->AddComponent<platform::Image>();
        auto* field = input->AddComponent<platform::InputField>();
        field->SetTextComponent(UiTemplate::TextChild(*input, "TxtCode", {0, 0}, {500, 90}, ""));
        // Awake looks for this relay on the field's own object; without it, focusing the field is
        // not reported.
        input->AddComponent<InputSelectRelay>();
        popup->inputField = field;
        popup->redeemButton = UiTemplate::KitButtonChild(*panel, "BtnRedeem", {0, -160}, {300, 100}, "Redeem");
        popup->closeButton = UiTemplate::KitButtonChild(*panel, "BtnClose", {280, 220}, {80, 80}, "X");
    });
}

void RedeemCodePopUp::Awake() {
    hookRedeem_.Bind(redeemButton.Get(), this, &RedeemCodePopUp::OnClickRedeemButton);
    hookClose_.Bind(closeButton.Get(), this, &RedeemCodePopUp::OnClose);
    if (inputField) {
        if (auto* relay = inputField->gameObject().GetComponent<InputSelectRelay>()) {
            relay->OnSelected.Add(this, &RedeemCodePopUp::OnInputSelected);
            // Remembers the relay that was hooked, so OnDestroy removes the listener from that one
            // even if inputField has changed since.
            hookedRelay_ = relay;
        }
    }
}

void RedeemCodePopUp::OnDestroy() {
    hookRedeem_.Unbind();
    hookClose_.Unbind();
    if (hookedRelay_) hookedRelay_->OnSelected.Remove(this, &RedeemCodePopUp::OnInputSelected);
    hookedRelay_.Reset();
}

void RedeemCodePopUp::Init(std::function<void()> close, std::function<void()> onShowReward) {
    closeAction = std::move(close);
    onShowRewardAction = std::move(onShowReward);
    if (inputField) inputField->SetText("");
}

void RedeemCodePopUp::OnInputSelected() {
    if (FeatureData* feature = GiftCodeFeature()) feature->SetInspect();
}

void RedeemCodePopUp::OnClickRedeemButton() {
    // Recorded before the handler is looked up, so the click counts even when no code can be sent.
    if (FeatureData* feature = GiftCodeFeature()) feature->SetFirstAction(FeatureAction::proceed);
    // No scene carries a handler of its own: the game's is made on first use, as for any claim.
    GiftCodeHandler* target = handler ? handler.Get() : GiftCodeHandler::Instance();
    if (!target) target = RuviGiftCodeHandler::Instance();
    if (!target) {
        platform::Debug::LogError("[GiftCode] no gift-code handler in the scene: the code was not sent");
        return;
    }
    const std::string code = inputField ? inputField->text() : std::string();
    // The callback fires only after the service has answered, when the popup may be gone, so it
    // holds a Ref to test instead of a bare this.
    platform::Ref<RedeemCodePopUp> self(this);
    target->ClaimGiftCode(code, nullptr, [self] {
        RedeemCodePopUp* popup = self.Get();
        if (!popup) return;
        // Must come before OnClose, which passes closeAction to Hide.
        popup->closeAction = popup->onShowRewardAction;
        popup->OnClose();
    });
}

void RedeemCodePopUp::OnClose() {
    // Reached after a successful claim too, following the proceed that the redeem click set.
    if (FeatureData* feature = GiftCodeFeature()) feature->SetFirstAction(FeatureAction::close);
    Metricove::PushFeatureClose(FeatureType::gift_code);
    Hide(closeAction);
}
