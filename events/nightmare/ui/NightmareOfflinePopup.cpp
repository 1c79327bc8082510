/*
 * Connects the offline popup's two buttons to its hide and builds its template. Both handlers
 * share one latch that OnShow clears, so whichever button is pressed first decides the outcome. OK
 * carries the stored action into the hide's completion callback, while close discards it.
 */
#include "events/nightmare/ui/NightmareOfflinePopup.h"

#include <utility>

#include "events/nightmare/ui/NightmarePopupParts.h"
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
    // Without this reset, a popup shown a second time would ignore both buttons.
    _isClicked = false;
}

void NightmareOfflinePopup::OnOk() {
    if (_isClicked) return;
    _isClicked = true;
    // Taken first: hiding disables the popup, which drops the action.
    auto action = std::move(onOk);
    // A moved-from std::function has an unspecified state, so the field is emptied explicitly.
    onOk = nullptr;
    // The callback owns the action, so OnDisable clearing onOk cannot affect it. An empty action
    // is skipped, since calling one would throw.
    Hide([action = std::move(action)] {
        if (action) action();
    });
}

void NightmareOfflinePopup::OnClose() {
    if (_isClicked) return;
    _isClicked = true;
    // Dropped before the hide, so closing never retries the start.
    onOk = nullptr;
    Hide();
}

namespace {

namespace Parts = NightmarePopupParts;

void BuildNightmareOfflinePopup(platform::GameObject& root) {
    auto* popup = root.AddComponent<NightmareOfflinePopup>();
    platform::GameObject& panel = Parts::Panel(root, {900, 900});
    Parts::Label(panel, "Title", {0, 330}, {760, 110}, "No connection", 72);
    popup->txtMessage = Parts::Label(panel, "TxtMessage", {0, 80}, {760, 300},
                                     "Nightmare levels need an internet connection. Connect and try again.", 48);
    popup->btnOk = Parts::CaptionedButton(panel, "BtnOk", {0, -300}, {380, 130}, "OK", UiPalette::Play);
    popup->btnClose = Parts::CaptionedButton(panel, "BtnClose", {390, 390}, {100, 100}, "X", UiPalette::Close);
    // Pushed popups start hidden; the framework shows them.
    root.SetActive(false);
}

}  // namespace

void NightmareOfflinePopup::RegisterTemplates() {
    UiTemplate::RegisterOnce(TemplateName, BuildNightmareOfflinePopup);
}
