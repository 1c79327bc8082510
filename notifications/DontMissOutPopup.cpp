/*
 * Builds the notification prompt's template and handles its three buttons. Awake binds the
 * buttons, OnShow rearms the click guard, refreshes the texts and reports the showing, and the
 * first press reports the outcome and hides the popup. The guard _isClicked is shared by both
 * handlers, so a showing yields at most one closing report from them.
 */
#include "notifications/DontMissOutPopup.h"

#include <string>
#include <utility>

#include "framework/util/TMPLocalizeUtils.h"
#include "notifications/DontMissOutTrackingService.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Text.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

// The term in the current language; the template's English text when no table has it.
void SetLocalized(platform::GameObject& root, const char* path, const char* term) {
    platform::Transform* child = root.transform().Find(path);
    auto* text = child ? child->gameObject().GetComponent<platform::Text>() : nullptr;
    if (!text) return;
    const std::string localized = TMPLocalizeUtils::GetLocalizedString(term);
    // An empty lookup leaves the label as it is.
    if (!localized.empty()) text->SetText(localized);
}

}  // namespace

void DontMissOutPopup::RegisterTemplate() {
    UiTemplate::RegisterOnce(TemplateName, [](platform::GameObject& root) {
        // The button references are filled in on the template's own component; Awake binds
        // whatever they refer to.
        auto* popup = root.AddComponent<DontMissOutPopup>();
        platform::GameObject* panel = UiTemplate::Child(root, "Panel", {0, 0}, {640, 700});
        UiTemplate::TextChild(*panel, "TxtTitle", {0, 270}, {600, 80}, "Don't miss out!");
        UiTemplate::TextChild(*panel, "TxtBody", {0, 60}, {560, 240},
                              "Turn on notifications to hear when your lives are full and new events begin.");
        popup->btnClose = UiTemplate::KitButtonChild(*panel, "BtnClose", {280, 310}, {80, 80}, "X");
        popup->btnNotifyMe = UiTemplate::KitButtonChild(*panel, "BtnNotifyMe", {0, -150}, {340, 110}, "Notify me");
        popup->btnNoThanks = UiTemplate::KitButtonChild(*panel, "BtnNoThanks", {0, -280}, {340, 90}, "No, thanks");
    });
}

void DontMissOutPopup::Awake() {
    hookClose_.Bind(btnClose.Get(), this, &DontMissOutPopup::OnDismiss);
    hookNoThanks_.Bind(btnNoThanks.Get(), this, &DontMissOutPopup::OnDismiss);
    hookNotifyMe_.Bind(btnNotifyMe.Get(), this, &DontMissOutPopup::OnNotifyMe);
}

void DontMissOutPopup::OnDisable() {
    _onNotifyMe = nullptr;
}

void DontMissOutPopup::OnDestroy() {
    hookClose_.Unbind();
    hookNoThanks_.Unbind();
    hookNotifyMe_.Unbind();
}

void DontMissOutPopup::Localize() {
    platform::GameObject& root = gameObject();
    SetLocalized(root, "Panel/TxtTitle", TitleTerm);
    SetLocalized(root, "Panel/TxtBody", BodyTerm);
    // These paths depend on the object names used in RegisterTemplate and on the label being
    // called "Txt" plus the button's name. A path that no longer matches is skipped silently, so
    // rename both together.
    SetLocalized(root, "Panel/BtnNotifyMe/TxtBtnNotifyMe", NotifyMeTerm);
    SetLocalized(root, "Panel/BtnNoThanks/TxtBtnNoThanks", NoThanksTerm);
}

void DontMissOutPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    FrameBase::OnShow(std::move(onCompleted), instant);
    // Rearmed on each showing; otherwise a popup shown again would ignore its buttons.
    _isClicked = false;
    Localize();
    DontMissOutTrackingService::TrackShown();
}

void DontMissOutPopup::OnDismiss() {
    if (_isClicked) return;
    _isClicked = true;
    DontMissOutTrackingService::TrackClosed(false);
    Hide();
}

void DontMissOutPopup::OnNotifyMe() {
    if (_isClicked) return;
    _isClicked = true;
    DontMissOutTrackingService::TrackClosed(true);
    // The action is moved out before it is called, so it runs at most once and the member is
    // already empty if the action calls Init again. It runs before Hide because OnDisable clears
    // the member.
    if (auto action = std::exchange(_onNotifyMe, nullptr)) action();
    Hide();
}
