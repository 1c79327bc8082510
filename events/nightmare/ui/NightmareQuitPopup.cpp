/*
 * Holds two actions for the quit popup and runs at most one of them per showing. Init stores them,
 * a button press moves the matching one into HideThen, and the hide's completion callback runs it.
 * Disabling the popup clears both fields, so Init has to be called again before a later showing
 * that needs them.
 */
#include "events/nightmare/ui/NightmareQuitPopup.h"

#include <utility>

#include "events/nightmare/ui/NightmarePopupParts.h"
#include "platform/engine/Templates.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "ui_kit/kit/UiLayout.h"
#include "ui_kit/kit/UiTemplate.h"

void NightmareQuitPopup::Init(std::function<void()> quitAction, std::function<void()> returnAction) {
    quitAction_ = std::move(quitAction);
    returnAction_ = std::move(returnAction);
}

void NightmareQuitPopup::Awake() {
    if (btnOk) btnOk->onClick.AddListener(this, &NightmareQuitPopup::OnOk);
    if (btnReturn) btnReturn->onClick.AddListener(this, &NightmareQuitPopup::OnReturn);
    // Close shares the return handler, so both buttons run the same action and count as the same
    // choice.
    if (btnClose) btnClose->onClick.AddListener(this, &NightmareQuitPopup::OnReturn);
}

void NightmareQuitPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    FrameBase::OnShow(std::move(onCompleted), instant);
    // Accepts one press again for this showing.
    _isClicked = false;
}

void NightmareQuitPopup::OnDisable() {
    quitAction_ = nullptr;
    returnAction_ = nullptr;
}

// Only the pressed button's action leaves its field; the other stays there until OnDisable drops
// it.
void NightmareQuitPopup::OnOk() { HideThen(std::move(quitAction_)); }

void NightmareQuitPopup::OnReturn() { HideThen(std::move(returnAction_)); }

void NightmareQuitPopup::HideThen(std::function<void()> action) {
    // OK, return and close all pass through this latch, so tapping a second button during the hide
    // cannot start another action.
    if (_isClicked) return;
    _isClicked = true;
    // Taken before the hide: hiding disables the popup, which drops the actions.
    Hide([action = std::move(action)] {
        // The return action may be null, as it is by default in Init; then the popup just hides.
        if (action) action();
    });
}

namespace {

namespace Parts = NightmarePopupParts;

void BuildNightmareQuitPopup(platform::GameObject& root) {
    auto* popup = root.AddComponent<NightmareQuitPopup>();
    platform::GameObject& panel = Parts::Panel(root, {900, 900});
    Parts::Label(panel, "Title", {0, 330}, {760, 110}, "Leave the nightmare?", 72);
    Parts::Label(panel, "TxtMessage", {0, 80}, {760, 300},
                 "If you leave now, this nightmare run ends and its tokens are lost.", 48);
    // OK is the button that leaves, so it gets the Heart colour, and staying gets the Play colour.
    popup->btnOk = Parts::CaptionedButton(panel, "BtnOk", {-200, -300}, {340, 130}, "Leave", UiPalette::Heart);
    popup->btnReturn = Parts::CaptionedButton(panel, "BtnReturn", {200, -300}, {340, 130}, "Stay", UiPalette::Play);
    popup->btnClose = Parts::CaptionedButton(panel, "BtnClose", {390, 390}, {100, 100}, "X", UiPalette::Close);
    // Pushed popups start hidden; the framework shows them.
    root.SetActive(false);
}

}  // namespace

void NightmareQuitPopup::RegisterTemplates() {
    UiTemplate::RegisterOnce(TemplateName, BuildNightmareQuitPopup);
}
