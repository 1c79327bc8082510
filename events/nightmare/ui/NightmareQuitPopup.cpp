#include "events/nightmare/ui/NightmareQuitPopup.h"

#include <utility>

#include "platform/engine/Templates.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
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

void BuildNightmareQuitPopup(platform::GameObject& root) {
    auto* popup = root.AddComponent<NightmareQuitPopup>();
    popup->btnOk = UiTemplate::ButtonChild(root, "BtnOk");
    popup->btnReturn = UiTemplate::ButtonChild(root, "BtnReturn");
    popup->btnClose = UiTemplate::ButtonChild(root, "BtnClose");
    // Pushed popups start hidden; the framework shows them.
    root.SetActive(false);
}

}  // namespace

void NightmareQuitPopup::RegisterTemplates() {
    UiTemplate::RegisterOnce(TemplateName, BuildNightmareQuitPopup);
}
