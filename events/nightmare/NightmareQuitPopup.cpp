/*
 * Runs a two-button confirmation whose actions are set by Init for one showing and cleared on
 * disable, so Init is needed again for each showing.
 */
#include "events/nightmare/NightmareQuitPopup.h"

#include <utility>

#include "platform/engine/Templates.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "ui_kit/kit/UiTemplate.h"

// Replaces both actions, so an omitted returnAction also clears one left from before.
void NightmareQuitPopup::Init(std::function<void()> quitAction, std::function<void()> returnAction) {
    quitAction_ = std::move(quitAction);
    returnAction_ = std::move(returnAction);
}

void NightmareQuitPopup::Awake() {
    // Either button may be unset; it then simply gets no listener.
    if (btnQuit) btnQuit->onClick.AddListener(this, &NightmareQuitPopup::OnQuit);
    if (btnReturn) btnReturn->onClick.AddListener(this, &NightmareQuitPopup::OnReturn);
}

void NightmareQuitPopup::OnDisable() {
    quitAction_ = nullptr;
    returnAction_ = nullptr;
}

void NightmareQuitPopup::OnQuit() {
    // Taken first: hiding disables the popup, which drops the actions.
    auto action = std::move(quitAction_);
    Hide();
    if (action) action();
}

void NightmareQuitPopup::OnReturn() {
    // Same order as quit: take, hide, run. When Init was given only a quit action this is empty,
    // and return just hides.
    auto action = std::move(returnAction_);
    Hide();
    if (action) action();
}

namespace {

void BuildNightmareQuitPopup(platform::GameObject& root) {
    auto* popup = root.AddComponent<NightmareQuitPopup>();
    popup->btnQuit = UiTemplate::ButtonChild(root, "BtnQuit");
    popup->btnReturn = UiTemplate::ButtonChild(root, "BtnReturn");
    // Pushed popups start hidden; the framework shows them.
    root.SetActive(false);
}

}  // namespace

void NightmareQuitPopup::RegisterTemplates() {
    UiTemplate::RegisterOnce(TemplateName, BuildNightmareQuitPopup);
}
