#include "events/nightmare/ui/NightmareOfflinePopup.h"

#include <utility>

#include "platform/engine/Templates.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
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

void BuildNightmareOfflinePopup(platform::GameObject& root) {
    auto* popup = root.AddComponent<NightmareOfflinePopup>();
    popup->btnOk = UiTemplate::ButtonChild(root, "BtnOk");
    popup->btnClose = UiTemplate::ButtonChild(root, "BtnClose");
    // Pushed popups start hidden; the framework shows them.
    root.SetActive(false);
}

}  // namespace

void NightmareOfflinePopup::RegisterTemplates() {
    UiTemplate::RegisterOnce(TemplateName, BuildNightmareOfflinePopup);
}
