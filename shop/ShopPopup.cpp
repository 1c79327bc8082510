/*
 * Wraps an embedded HomeShop in a popup that covers its parent. The template builder fills
 * homeShop and btnClose, and Awake then binds the close button. Each show initialises the shop
 * again and reopens the close guard, which the first close tap shuts.
 */
#include "shop/ShopPopup.h"

#include <utility>

#include "ads/RuzIRE.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "shop/HomeShop.h"
#include "ui_kit/audio/EnumAudio.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/haptics/VibrationConstant.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiLayout.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

void BuildPopup(platform::GameObject& root) {
    // Popups start hidden (openers push this one); hidden first, so the embedded shop does not
    // wake while it is built.
    root.SetActive(false);
    // Anchors on the parent's opposite corners with a zero size delta make the root exactly as
    // large as its parent, whatever the screen size.
    if (auto* rect = UiTemplate::RectOf(root)) {
        rect->SetAnchors({0, 0}, {1, 1});
        rect->SetSizeDelta({0, 0});
    }
    root.AddComponent<platform::Image>()->SetColor(UiPalette::Backdrop);
    auto* popup = root.AddComponent<ShopPopup>();
    popup->homeShop = HomeShop::Create(&root.transform());
    popup->btnClose = UiTemplate::KitButtonChild(root, "BtnClose", {440, 860}, {120, 120}, "X");
}

}  // namespace

void ShopPopup::RegisterTemplate() {
    HomeShop::RegisterTemplates();
    UiTemplate::RegisterOnce(TemplateName, &BuildPopup);
}

void ShopPopup::Awake() {
    hookClose_.Bind(btnClose.Get(), this, &ShopPopup::OnClickClose);
}

void ShopPopup::OnDestroy() {
    hookClose_.Unbind();
}

void ShopPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    FrameBase::OnShow(std::move(onCompleted), instant);
    SettingManager::Vibrate(VibrationConstant::_selectionAmplitude, 220.f, VibrationConstant::_tapUiDuration);
    RuzIRE::AddTrackingEventFirebase("btn_shop_display");
    currentShop_ = homeShop;
    // A close leaves the guard set, so without this reset the close button would do nothing on the
    // next showing.
    _isClicked = false;
    if (HomeShop* shop = homeShop.Get()) shop->Init(true);
    if (auto* audio = SettingManager::Find()) audio->PlaySound(EnumAudio::shop_open);
}

void ShopPopup::OnClickClose() {
    if (_isClicked) return;
    // Set before Hide, so another tap while the popup is still hiding returns above.
    _isClicked = true;
    Hide();
}
