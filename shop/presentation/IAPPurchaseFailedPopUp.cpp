/*
 * Builds the failed-purchase popup's template in code and runs its one-button life. Awake ties the
 * two labels to their localization terms and hooks the button, and OnDestroy unhooks it. Each
 * showing arms a hide callback that hands over to the pusher's action, so an action has to be set
 * after the push.
 */
#include "shop/presentation/IAPPurchaseFailedPopUp.h"

#include <string>
#include <utility>

#include "platform/engine/Templates.h"
#include "platform/localization/LocalizedText.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "ui_kit/kit/UiTemplate.h"

void IAPPurchaseFailedPopUp::RegisterTemplate() {
    if (platform::Templates::Has(TemplateName)) return;
    platform::Templates::Register(
        TemplateName,
        [](platform::GameObject& root) {
            auto* popup = root.AddComponent<IAPPurchaseFailedPopUp>();
            popup->txtTitle = UiTemplate::TextChild(root, "TxtTitle", {0, 80}, {600, 100}, "");
            popup->btnContinue = UiTemplate::ButtonChild(root, "BtnContinue", {0, -80}, {240, 100});
            popup->txtContinue = UiTemplate::TextChild(popup->btnContinue->gameObject(), "TxtContinue",
                                                       {0, 0}, {240, 100}, "");
        },
        platform::Templates::TransformOf<platform::RectTransform>());
}

namespace {

// The caller must keep the returned object, which holds the link between term and label. The
// setter looks the label up on every call, so a text arriving after the label was destroyed is
// ignored.
std::unique_ptr<platform::LocalizedText> Localize(const platform::Ref<platform::Text>& text,
                                                  const char* term) {
    if (!text) return nullptr;
    platform::Ref<platform::Text> target = text;
    auto localized = std::make_unique<platform::LocalizedText>([target](const std::string& value) {
        if (auto* t = target.Get()) t->SetText(value);
    });
    localized->SetTerm(term);
    return localized;
}

}  // namespace

IAPPurchaseFailedPopUp::IAPPurchaseFailedPopUp() = default;
// Defined here because the header only forward-declares LocalizedText, and destroying the
// unique_ptr members needs the complete type.
IAPPurchaseFailedPopUp::~IAPPurchaseFailedPopUp() = default;

void IAPPurchaseFailedPopUp::Awake() {
    title_ = Localize(txtTitle, TitleTerm);
    continue_ = Localize(txtContinue, ContinueTerm);
    if (btnContinue) {
        btnContinue->onClick.AddListener(this, &IAPPurchaseFailedPopUp::OnContinueClick);
        // Remembers the button actually subscribed to: btnContinue is public and may be
        // reassigned, yet OnDestroy must unhook this one.
        hooked_ = btnContinue;
    }
}

void IAPPurchaseFailedPopUp::OnDestroy() {
    if (hooked_) hooked_->onClick.RemoveListener(this, &IAPPurchaseFailedPopUp::OnContinueClick);
    hooked_.Reset();
}

void IAPPurchaseFailedPopUp::OnShow(std::function<void()> onCompleted, bool instant) {
    // A new showing forgets the previous pusher's action; the new pusher sets its own after the
    // push. The frame's one-shot hide callback carries it, so it runs once the hide has finished,
    // whichever way the popup is closed (the Continue button or the popup manager).
    onHide = nullptr;
    onHidden = [this](FrameBase*) {
        // The action is taken out before it runs, so it cannot run twice, and one it stores for
        // later is not wiped.
        if (auto action = std::exchange(onHide, nullptr)) action();
    };
    FrameBase::OnShow(std::move(onCompleted), instant);
}

void IAPPurchaseFailedPopUp::OnContinueClick() {
    Hide();
}
