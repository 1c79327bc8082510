#include "notifications/DontMissOutPopup.h"

#include <string>
#include <utility>

#include "platform/engine/GameObject.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiTemplate.h"

void DontMissOutPopup::RegisterTemplate() {
    UiTemplate::RegisterOnce(TemplateName, [](platform::GameObject& root) {
        auto* popup = root.AddComponent<DontMissOutPopup>();
        platform::GameObject* panel = UiTemplate::Child(root, "Panel", {0, 0}, {640, 600});
        UiTemplate::TextChild(*panel, "TxtTitle", {0, 220}, {600, 80}, "Don't miss out");
        popup->btnNotifyMe = UiTemplate::KitButtonChild(*panel, "BtnNotifyMe", {0, -200}, {340, 110}, "Notify me");
        popup->btnClose = UiTemplate::KitButtonChild(*panel, "BtnClose", {280, 260}, {80, 80}, "X");
    });
}

void DontMissOutPopup::Awake() {
    hookNotify_.Bind(btnNotifyMe.Get(), this, &DontMissOutPopup::OnClickNotifyMe);
    hookClose_.Bind(btnClose.Get(), this, &DontMissOutPopup::OnClickClose);
}

void DontMissOutPopup::OnDestroy() {
    hookNotify_.Unbind();
    hookClose_.Unbind();
}

void DontMissOutPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    _isClicked = false;
    FrameBase::OnShow(std::move(onCompleted), instant);
}

void DontMissOutPopup::OnClickNotifyMe() {
    if (_isClicked) return;
    _isClicked = true;
    if (auto callback = std::exchange(_onNotifyMe, nullptr)) callback();
    Hide();
}

void DontMissOutPopup::OnClickClose() {
    if (_isClicked) return;
    _isClicked = true;
    _onNotifyMe = nullptr;
    Hide();
}
