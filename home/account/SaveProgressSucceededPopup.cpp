/*
 * Shows a one-line success message with a button that closes the popup and may first run an
 * action. SetText and SetContinueAction prepare the instance before it is shown; the tap then
 * reaches OnContinue, which uses the action up and hides the popup. As the instance is reused,
 * what one caller sets stays until the next one replaces it.
 */
#include "home/account/SaveProgressSucceededPopup.h"

#include <exception>
#include <utility>

#include "framework/util/TMPLocalizeUtils.h"
#include "platform/engine/Templates.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiTemplate.h"

void SaveProgressSucceededPopup::RegisterTemplate() {
    if (platform::Templates::Has(TemplateName)) return;
    platform::Templates::Register(
        TemplateName,
        [](platform::GameObject& root) {
            auto* popup = root.AddComponent<SaveProgressSucceededPopup>();
            popup->txtSucceed = UiTemplate::TextChild(root, "TxtSucceed", {0, 60}, {600, 100}, "");
            platform::Button* button = UiTemplate::ButtonChild(root, "BtnContinue", {0, -80}, {300, 100});
            popup->btnContinue = button->gameObject().AddComponent<KitButton>();
            UiTemplate::TextChild(button->gameObject(), "TxtContinue", {0, 0}, {300, 100}, "OK");
        },
        platform::Templates::TransformOf<platform::RectTransform>());
}

void SaveProgressSucceededPopup::Awake() {
    if (btnContinue) {
        btnContinue->OnClicked.Add(this, &SaveProgressSucceededPopup::OnContinue);
        // The button that received the handler is kept apart from the public field, so OnDestroy
        // detaches from the right one.
        hooked_ = btnContinue;
    }
}

void SaveProgressSucceededPopup::OnDestroy() {
    if (hooked_) hooked_->OnClicked.Remove(this, &SaveProgressSucceededPopup::OnContinue);
    hooked_.Reset();
}

void SaveProgressSucceededPopup::SetText(LoginProvider provider, bool forSignin) {
    const std::string text =
        TMPLocalizeUtils::GetLocalizedString(forSignin ? "SIGN_IN_BTN" : "SIGN_OUT_BTN",
                                             ProviderText::GetDisplayName(provider)) + "!";
    if (txtSucceed) txtSucceed->SetText(text);
}

SaveProgressSucceededPopup* SaveProgressSucceededPopup::SetContinueAction(std::function<void()> onContinue) {
    // Replaces what was set before; passing null clears it. Returns the popup so that calls can be
    // chained.
    _onContinue = std::move(onContinue);
    return this;
}

void SaveProgressSucceededPopup::OnContinue() {
    // Taken out of the member before it runs, so a second tap finds nothing to repeat, and an
    // action stored during the call is not wiped afterwards.
    std::function<void()> action = std::exchange(_onContinue, nullptr);
    std::exception_ptr error;
    if (action) {
        try {
            action();
        } catch (...) {
            // Held back so that a failing action cannot leave the popup standing on the screen.
            error = std::current_exception();
        }
    }
    Hide();
    if (error) std::rethrow_exception(error);
}
