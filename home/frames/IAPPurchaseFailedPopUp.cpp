#include "home/frames/IAPPurchaseFailedPopUp.h"

#include <utility>

#include "platform/engine/Templates.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "ui_kit/kit/UiTemplate.h"

void IAPPurchaseFailedPopUp::RegisterTemplate() {
    if (platform::Templates::Has(TemplateName)) return;
    platform::Templates::Register(
        TemplateName,
        [](platform::GameObject& root) {
            auto* popup = root.AddComponent<IAPPurchaseFailedPopUp>();
            popup->txtTitle = UiTemplate::TextChild(root, "TxtTitle", {0, 80}, {600, 100}, TitleText);
            popup->btnOk = UiTemplate::ButtonChild(root, "BtnOk", {0, -80}, {240, 100});
            UiTemplate::TextChild(popup->btnOk->gameObject(), "TxtOk", {0, 0}, {240, 100}, "OK");
        },
        platform::Templates::TransformOf<platform::RectTransform>());
}

void IAPPurchaseFailedPopUp::Awake() {
    if (btnOk) {
        btnOk->onClick.AddListener(this, &IAPPurchaseFailedPopUp::OnClickOk);
        hooked_ = btnOk;
    }
}

void IAPPurchaseFailedPopUp::OnDestroy() {
    if (hooked_) hooked_->onClick.RemoveListener(this, &IAPPurchaseFailedPopUp::OnClickOk);
    hooked_.Reset();
}

void IAPPurchaseFailedPopUp::OnShow(std::function<void()> onCompleted, bool instant) {
    // A new showing forgets the previous pusher's action; the new pusher sets its own after the
    // push. The frame's one-shot hide callback carries it, so it runs once the hide has finished.
    onHide = nullptr;
    onHidden = [this](FrameBase*) {
        if (auto action = std::exchange(onHide, nullptr)) action();
    };
    FrameBase::OnShow(std::move(onCompleted), instant);
}

void IAPPurchaseFailedPopUp::OnClickOk() {
    Hide();
}
