#include "events/nightmare/ui/NightmareQuitPopup.h"

#include <utility>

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
    if (btnClose) btnClose->onClick.AddListener(this, &NightmareQuitPopup::OnReturn);
}

void NightmareQuitPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    FrameBase::OnShow(std::move(onCompleted), instant);
    _isClicked = false;
}

void NightmareQuitPopup::OnDisable() {
    quitAction_ = nullptr;
    returnAction_ = nullptr;
}

void NightmareQuitPopup::OnOk() { HideThen(std::move(quitAction_)); }

void NightmareQuitPopup::OnReturn() { HideThen(std::move(returnAction_)); }

void NightmareQuitPopup::HideThen(std::function<void()> action) {
    if (_isClicked) return;
    _isClicked = true;
    // Taken before the hide: hiding disables the popup, which drops the actions.
    Hide([action = std::move(action)] {
        if (action) action();
    });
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

void BuildNightmareQuitPopup(GameObject& root) {
    auto* popup = root.AddComponent<NightmareQuitPopup>();
    L::Apply(root, L::Fill("", {0, 0}, L::Colored(P::Dim)));
    GameObject* panel = UiTemplate::Child(root, "Panel", {0, 0}, {900, 900});
    L::Apply(*panel, L::Paint("", L::Colored(kNightmare)));
    L::Apply(UiTemplate::TextChild(*panel, "Title", {0, 330}, {760, 110}, "Leave the nightmare?")->gameObject(),
             L::Paint("", L::Label(72)));
    L::Apply(UiTemplate::TextChild(*panel, "TxtMessage", {0, 80}, {760, 300},
                                   "If you leave now, this nightmare run ends and its tokens are lost.")
                 ->gameObject(),
             L::Paint("", L::Label(48)));
    popup->btnOk = UiTemplate::ButtonChild(*panel, "BtnOk", {-200, -300}, {340, 130});
    Caption(*popup->btnOk, "Leave");
    L::Apply(popup->btnOk->gameObject(), L::Paint("", L::Colored(P::Heart)));
    popup->btnReturn = UiTemplate::ButtonChild(*panel, "BtnReturn", {200, -300}, {340, 130});
    Caption(*popup->btnReturn, "Stay");
    L::Apply(popup->btnReturn->gameObject(), L::Paint("", L::Colored(P::Play)));
    popup->btnClose = UiTemplate::ButtonChild(*panel, "BtnClose", {390, 390}, {100, 100});
    Caption(*popup->btnClose, "X");
    L::Apply(popup->btnClose->gameObject(), L::Paint("", L::Colored(P::Close)));
    // Pushed popups start hidden; the framework shows them.
    root.SetActive(false);
}

}  // namespace

void NightmareQuitPopup::RegisterTemplates() {
    UiTemplate::RegisterOnce(TemplateName, BuildNightmareQuitPopup);
}
