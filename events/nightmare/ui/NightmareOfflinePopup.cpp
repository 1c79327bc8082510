#include "events/nightmare/ui/NightmareOfflinePopup.h"

#include <utility>

#include "platform/engine/Templates.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "ui_kit/kit/UiLayout.h"
#include "ui_kit/kit/UiTemplate.h"

void NightmareOfflinePopup::Awake() {
    if (btnOk) btnOk->onClick.AddListener(this, &NightmareOfflinePopup::OnOk);
    if (btnClose) btnClose->onClick.AddListener(this, &NightmareOfflinePopup::OnClose);
}

void NightmareOfflinePopup::OnShow(std::function<void()> onCompleted, bool instant) {
    FrameBase::OnShow(std::move(onCompleted), instant);
    _isClicked = false;
}

void NightmareOfflinePopup::OnOk() {
    if (_isClicked) return;
    _isClicked = true;
    // Taken first: hiding disables the popup, which drops the action.
    auto action = std::move(onOk);
    onOk = nullptr;
    Hide([action = std::move(action)] {
        if (action) action();
    });
}

void NightmareOfflinePopup::OnClose() {
    if (_isClicked) return;
    _isClicked = true;
    onOk = nullptr;
    Hide();
}

namespace {

using platform::GameObject;
using L = UiLayout;
using P = UiPalette;

constexpr platform::Color kNightmare{0.20f, 0.10f, 0.30f, 1.f};

void Caption(platform::Button& button, const char* text) {
    platform::Text* label = UiTemplate::TextChild(button.gameObject(), "Label", {0, 0}, {320, 100}, text);
    label->SetRaycastTarget(false);
    L::Apply(label->gameObject(), L::Paint("", L::Label(56)));
}

void BuildNightmareOfflinePopup(GameObject& root) {
    auto* popup = root.AddComponent<NightmareOfflinePopup>();
    L::Apply(root, L::Fill("", {0, 0}, L::Colored(P::Dim)));
    GameObject* panel = UiTemplate::Child(root, "Panel", {0, 0}, {900, 900});
    L::Apply(*panel, L::Paint("", L::Colored(kNightmare)));
    L::Apply(UiTemplate::TextChild(*panel, "Title", {0, 330}, {760, 110}, "No connection")->gameObject(),
             L::Paint("", L::Label(72)));
    popup->txtMessage = UiTemplate::TextChild(
        *panel, "TxtMessage", {0, 80}, {760, 300},
        "Nightmare levels need an internet connection. Connect and try again.");
    L::Apply(popup->txtMessage->gameObject(), L::Paint("", L::Label(48)));
    popup->btnOk = UiTemplate::ButtonChild(*panel, "BtnOk", {0, -300}, {380, 130});
    Caption(*popup->btnOk, "OK");
    L::Apply(popup->btnOk->gameObject(), L::Paint("", L::Colored(P::Play)));
    popup->btnClose = UiTemplate::ButtonChild(*panel, "BtnClose", {390, 390}, {100, 100});
    Caption(*popup->btnClose, "X");
    L::Apply(popup->btnClose->gameObject(), L::Paint("", L::Colored(P::Close)));
    // Pushed popups start hidden; the framework shows them.
    root.SetActive(false);
}

}  // namespace

void NightmareOfflinePopup::RegisterTemplates() {
    UiTemplate::RegisterOnce(TemplateName, BuildNightmareOfflinePopup);
}
