/*
 * Shows the thank-you popup after a purchase and, once it is closed, hands control back to the
 * piggy bank popup. The template builder creates the close button, Awake binds it to OnClose and
 * OnDestroy unbinds it. OnShow re-arms the closing_ guard, which OnClose sets so that one showing
 * leads on only once.
 */
#include "shop/offers/piggy_bank/PiggyBankPurchaseSuccessPopup.h"

#include <utility>

#include "ui_kit/frames/FrameManager.h"
#include "shop/offers/piggy_bank/PiggyBankPopup.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiTemplate.h"

void PiggyBankPurchaseSuccessPopup::RegisterTemplate() {
    UiTemplate::RegisterOnce(TemplateName, [](platform::GameObject& root) {
        auto* popup = root.AddComponent<PiggyBankPurchaseSuccessPopup>();
        platform::GameObject* panel = UiTemplate::Child(root, "Panel", {0, 0}, {900, 700});
        UiTemplate::TextChild(*panel, "TxtTitle", {0, 220}, {700, 100}, "Thank you!");
        popup->btnClose = UiTemplate::KitButtonChild(*panel, "BtnClose", {0, -220}, {360, 120}, "OK");
    });
}

void PiggyBankPurchaseSuccessPopup::Awake() {
    hookClose_.Bind(btnClose.Get(), this, &PiggyBankPurchaseSuccessPopup::OnClose);
}

void PiggyBankPurchaseSuccessPopup::OnDestroy() { hookClose_.Unbind(); }

void PiggyBankPurchaseSuccessPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    FrameBase::OnShow(std::move(onCompleted), instant);
    // Without this reset, an instance shown a second time would ignore its close button, because
    // OnClose returns while the flag is set.
    closing_ = false;
    if (SettingManager* sound = SettingManager::Find()) sound->PlaySound(EnumAudio::big_reward);
}

void PiggyBankPurchaseSuccessPopup::Hide(std::function<void()> onCompleted, bool instant, bool holdCallback) {
    FrameBase::Hide(std::move(onCompleted), instant, holdCallback);
}

void PiggyBankPurchaseSuccessPopup::OnClose() {
    if (closing_) return;
    closing_ = true;
    if (FrameManager* frames = FrameManager::Instance()) {
        PiggyBankPopup* open = nullptr;
        if (frames->FindActiveFrame<PiggyBankPopup>(open) && open)
            open->StartAnimUnlock();
        else
            frames->Push<PiggyBankPopup>();
    }
    // Outside the frame manager check, so the popup still closes when there is no manager to lead
    // on to the bank.
    Hide();
}
