#include "ads/AdsChoicePopup.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiTemplate.h"

void AdsChoicePopup::RegisterTemplate() {
    UiTemplate::RegisterOnce(TemplateName, [](platform::GameObject& root) {
        auto* popup = root.AddComponent<AdsChoicePopup>();
        platform::GameObject* panel = UiTemplate::Child(root, "Panel", {0, 0}, {640, 600});
        platform::Button* button = UiTemplate::ButtonChild(*panel, "BtnClose", {280, 260}, {80, 80});
        UiTemplate::TextChild(button->gameObject(), "TxtBtnClose", {0, 0}, {80, 80}, "X");
        popup->btnClose = button->gameObject().AddComponent<KitButton>();
    });
}

void AdsChoicePopup::Awake() {
    hookClose_.Bind(btnClose.Get(), this, &AdsChoicePopup::OnClickClose);
}

void AdsChoicePopup::OnDestroy() {
    hookClose_.Unbind();
}

void AdsChoicePopup::OnClickClose() {
    Hide();
}
