/*
 * Runs the choice between going on with advertisements and seeing the no-ads offer, with the home
 * flow and the offers reached through the static hooks. Awake binds the buttons and captions,
 * OnShow opens the click guard, and the first click of a showing closes it. Continue hands the
 * resume to the hide as its callback. Check offers pauses the flow first, and the offer's close
 * action then leads through OnNoAdsPopupClosed to the pass offer or to Reopen.
 */
#include "ads/AdsChoicePopup.h"

#include <string>
#include <utility>

#include "analytics/Metricove.h"
#include "ui_kit/frames/FrameManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/localization/LocalizedText.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

std::unique_ptr<platform::LocalizedText> Localize(const platform::Ref<platform::Text>& text, const char* term) {
    if (!text) return nullptr;
    platform::Ref<platform::Text> target = text;
    // The setter captures its own Ref and checks it at each call, so a language change after the
    // text is gone writes nothing.
    auto localized = std::make_unique<platform::LocalizedText>([target](const std::string& value) {
        if (auto* t = target.Get()) t->SetText(value);
    });
    localized->SetTerm(term);
    return localized;
}

// A button with its caption text kept, so the caption can follow the language.
KitButton* CaptionedButton(platform::GameObject& parent, const std::string& name, platform::Vector2 position,
                           platform::Vector2 size, platform::Ref<platform::Text>& caption) {
    platform::Button* button = UiTemplate::ButtonChild(parent, name, position, size);
    caption = UiTemplate::TextChild(button->gameObject(), "Txt" + name, {0, 0}, size, "");
    return button->gameObject().AddComponent<KitButton>();
}

void PauseAtChoice() {
    if (AdsChoicePopup::hooks.pauseFlow) AdsChoicePopup::hooks.pauseFlow();
}

void ResumeAtChoice() {
    if (AdsChoicePopup::hooks.resumeFlow) AdsChoicePopup::hooks.resumeFlow();
}

}  // namespace

// Defined here because the unique_ptr members need the complete LocalizedText type, which the
// header only forward-declares.
AdsChoicePopup::AdsChoicePopup() = default;
AdsChoicePopup::~AdsChoicePopup() = default;

void AdsChoicePopup::RegisterTemplate() {
    UiTemplate::RegisterOnce(TemplateName, [](platform::GameObject& root) {
        auto* popup = root.AddComponent<AdsChoicePopup>();
        platform::GameObject* panel = UiTemplate::Child(root, "Panel", {0, 0}, {760, 700});
        popup->txtTitle = UiTemplate::TextChild(*panel, "TxtTitle", {0, 260}, {680, 100}, "");
        popup->txtMessage = UiTemplate::TextChild(*panel, "TxtMessage", {0, 60}, {680, 240}, "");
        popup->btnContinue = CaptionedButton(*panel, "BtnContinue", {0, -140}, {480, 120}, popup->txtContinue);
        popup->btnCheckOffers =
            CaptionedButton(*panel, "BtnCheckOffers", {0, -280}, {480, 120}, popup->txtCheckOffers);
    });
}

void AdsChoicePopup::Awake() {
    hookContinue_.Bind(btnContinue.Get(), this, &AdsChoicePopup::OnContinueClicked);
    hookCheckOffers_.Bind(btnCheckOffers.Get(), this, &AdsChoicePopup::OnCheckOffersClicked);
    title_ = Localize(txtTitle, TitleTerm);
    message_ = Localize(txtMessage, MessageTerm);
    continue_ = Localize(txtContinue, ContinueTerm);
    checkOffers_ = Localize(txtCheckOffers, CheckOffersTerm);
}

void AdsChoicePopup::OnDestroy() {
    hookContinue_.Unbind();
    hookCheckOffers_.Unbind();
}

void AdsChoicePopup::OnShow(std::function<void()> onCompleted, bool instant) {
    FrameBase::OnShow(std::move(onCompleted), instant);
    clicked_ = false;
    // Leaving the no-ads offer opened from here may lead to the VIP pass offer.
    if (hooks.armVipPassChain) hooks.armVipPassChain();
}

void AdsChoicePopup::OnContinueClicked() {
    // Both buttons share this guard, so a second tap while the hide runs can neither resume the
    // flow twice nor open the offer after Continue.
    if (clicked_) return;
    clicked_ = true;
    Hide(&ResumeAtChoice);
}

void AdsChoicePopup::OnCheckOffersClicked() {
    if (clicked_) return;
    clicked_ = true;
    PauseAtChoice();
    // An unset hook gives false here and takes the same path as an offer that failed to open.
    const bool offer = hooks.openNoAdsOffer && hooks.openNoAdsOffer(&AdsChoicePopup::OnNoAdsPopupClosed);
    if (!offer) {
        // Without the offer the choice is no choice: go on as with Continue rather than leave the
        // home flow paused behind nothing.
        platform::Debug::LogError("[HOMEFLOW] AdsChoicePopup: NoAdsPopup could not be opened");
        Hide(&ResumeAtChoice);
        return;
    }
    // No resume callback this time: the flow stays paused while the offer is up, and the close
    // action passed above carries it on.
    Hide();
}

void AdsChoicePopup::OnNoAdsPopupClosed() {
    // The arm is used up whether or not a pack can be sold.
    if (hooks.openChainedVipPass && hooks.openChainedVipPass()) return;
    Reopen();
}

void AdsChoicePopup::Reopen() {
    FrameManager* frames = FrameManager::Instance();
    AdsChoicePopup* popup = nullptr;
    if (frames) {
        // Registration is idempotent, so repeating it is harmless and the push does not depend on
        // an earlier call.
        RegisterTemplate();
        popup = frames->Push<AdsChoicePopup>([frames](AdsChoicePopup* shown) { shown->uiManager = frames; });
    }
    // A missing frame manager and a failed push both leave popup null and end here.
    if (!popup) {
        platform::Debug::LogError("[HOMEFLOW] AdsChoicePopup could not be opened again");
        ResumeAtChoice();
    }
}
