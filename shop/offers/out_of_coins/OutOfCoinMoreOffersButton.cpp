/*
 * Runs the round trip from a coin offer popup to the shop and back, and switches the popup between
 * its two layouts. A click starts a flow guarded by _inShopFlow and ends in one of two ways: at
 * home the popup is hidden and the menu takes over, elsewhere OpenShop pushes a shop frame above
 * the faded popup. That shop leaves through OnShopClosed, which brings the popup back, or through
 * OnPurchaseSucceeded, which leaves closing to the ShopPurchased listener. The flow shares the
 * global IAPPlacement value with the popup, so it is saved at the click and put back on return.
 */
#include "shop/offers/out_of_coins/OutOfCoinMoreOffersButton.h"

#include <utility>

#include "ui_kit/frames/FrameBase.h"
#include "ui_kit/frames/FrameManager.h"
#include "home/widgets/MenuBarManager.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shop/IAPManager.h"
#include "shop/offers/out_of_coins/OOCSOOCService.h"
#include "ui_kit/kit/KitButton.h"

void OutOfCoinMoreOffersButton::Awake() {
    popup_ = GetComponent<FrameBase>();
    hookClick_.Bind(button.Get(), this, &OutOfCoinMoreOffersButton::OnClicked);
}

void OutOfCoinMoreOffersButton::OnDisable() {
    // A popup closed during the trip must not come back invisible next time.
    if (_popupHidden) SetPopupVisible(true);
}

void OutOfCoinMoreOffersButton::OnDestroy() {
    // PurchaseSucceeded belongs to IAPManager, not to this object, so a delegate left in it would
    // still point here after destruction.
    hookClick_.Unbind();
    StopListeningShop();
}

bool OutOfCoinMoreOffersButton::IsAtHome() {
    return platform::SceneManager::GetActiveScene().name == "Home";
}

void OutOfCoinMoreOffersButton::Refresh() {
    ApplyLayout(OOCSOOCService::IsMoreOffersEnabled());
}

// Both branches write every value, so the layout can be switched in either direction on a cached
// popup. Targets that are not set in the scene data are skipped one by one.
void OutOfCoinMoreOffersButton::ApplyLayout(bool moreOffers) {
    for (const RectLayout& layout : rectLayouts) {
        platform::RectTransform* rect = layout.target.Get();
        if (!rect) continue;
        rect->SetAnchoredPosition(moreOffers ? layout.moreOffersPosition : layout.legacyPosition);
        rect->SetSizeDelta(moreOffers ? layout.moreOffersSize : layout.legacySize);
    }
    for (const SpriteLayout& layout : spriteLayouts)
        if (platform::Image* image = layout.target.Get())
            image->SetSprite(moreOffers ? layout.moreOffersSprite : layout.legacySprite);
    if (platform::Text* text = layoutText.Get()) text->SetFontSizeMax(moreOffers ? moreOffersFontSizeMax : legacyFontSizeMax);
    if (platform::ParticleSystem* particles = layoutParticles.Get()) {
        particles->shape().angle = moreOffers ? moreOffersShapeAngle : legacyShapeAngle;
        particles->shape().radius = moreOffers ? moreOffersShapeRadius : legacyShapeRadius;
    }
    for (const auto& decoration : moreOffersDecorations)
        if (platform::GameObject* object = decoration.Get()) object->SetActive(moreOffers);
    // This switches the object of the clickable button. The component itself sits on the popup's
    // root and stays active in the legacy layout.
    if (KitButton* own = button.Get()) own->gameObject().SetActive(moreOffers);
}

void OutOfCoinMoreOffersButton::OnClicked() {
    // A second click during the trip would save more_offer as the placement to restore. For
    // example, out_of_coin_ingame saved by the first click would be overwritten and lost on
    // return.
    if (_inShopFlow) return;
    _inShopFlow = true;
    _placementBeforeShop = Metricove::Data().IAPPlacement;
    Metricove::Data().IAPPlacement = IAPPlacement::more_offer;
    // Input goes off before any animation starts, while the popup can still be seen.
    SetPopupInteractable(false);
    FrameBase* popup = popup_.Get();
    if (IsAtHome()) {
        // The popup closes for real (the caller's close runs); the shop tab takes over.
        if (popup)
            popup->Hide([this] { OpenHomeShopTab(); });
        else
            OpenHomeShopTab();
        return;
    }
    // Set before the animation rather than after it, so that a popup disabled halfway is still
    // restored by OnDisable.
    _popupHidden = true;
    if (!popup) {
        OpenShop();
        return;
    }
    popup->PlayHideAnimationOnly([this] {
        if (platform::CanvasGroup* group = popupCanvasGroup.Get()) group->SetAlpha(0.f);
        OpenShop();
    });
}

void OutOfCoinMoreOffersButton::OpenHomeShopTab() {
    // The popup may be a cached instance that is shown again, so the flow flag and its input are
    // reset here even though it has just closed.
    _inShopFlow = false;
    SetPopupInteractable(true);
    if (MenuBarManager* menu = MenuBarManager::Instance()) menu->OpenShop();
}

void OutOfCoinMoreOffersButton::OpenShop() {
    FrameManager* frames = FrameManager::Instance();
    FrameBase* shop = frames ? frames->Push<FrameBase>(ShopPopupName) : nullptr;
    // With no frame manager or no shop frame there is nothing that would later report a close, so
    // the popup is brought back at once.
    if (!shop) {
        ReturnToPopup();
        return;
    }
    _shop = shop;
    // Removing first keeps a single subscription even if one is already there; two would raise
    // ShopPurchased twice for one purchase.
    IAPManager::PurchaseSucceeded.Remove(
        platform::Delegate<const platform::StoreProduct&>(this, &OutOfCoinMoreOffersButton::OnPurchaseSucceeded));
    IAPManager::PurchaseSucceeded.Add(
        platform::Delegate<const platform::StoreProduct&>(this, &OutOfCoinMoreOffersButton::OnPurchaseSucceeded));
    listening_ = true;
    shop->SetActionHide([this](FrameBase*) { OnShopClosed(); });
}

void OutOfCoinMoreOffersButton::OnShopClosed() {
    StopListeningShop();
    ReturnToPopup();
}

// Reached from a shop close, a purchase and destruction. The listening_ flag makes repeated calls
// harmless, and _shop is dropped each time.
void OutOfCoinMoreOffersButton::StopListeningShop() {
    if (listening_)
        IAPManager::PurchaseSucceeded.Remove(
            platform::Delegate<const platform::StoreProduct&>(this, &OutOfCoinMoreOffersButton::OnPurchaseSucceeded));
    listening_ = false;
    _shop.Reset();
}

void OutOfCoinMoreOffersButton::ReturnToPopup() {
    // The flow ends before the show animation, so IsShopOpen() is already false while the popup
    // returns and an expired countdown may hide it at its next tick.
    _inShopFlow = false;
    Metricove::Data().IAPPlacement = _placementBeforeShop;
    FrameBase* popup = popup_.Get();
    if (!popup) {
        SetPopupVisible(true);
        return;
    }
    popup->PlayShowAnimationOnly([this] { SetPopupVisible(true); });
}

void OutOfCoinMoreOffersButton::OnPurchaseSucceeded(const platform::StoreProduct&) {
    // Taken before StopListeningShop, which resets _shop.
    FrameBase* shop = _shop.Get();
    StopListeningShop();
    _inShopFlow = false;
    if (shop) {
        // The shop goes away without bringing the popup back: the popup closes itself.
        shop->SetActionHide(nullptr);
        shop->Hide();
    }
    // Raised last, when IsShopOpen() is already false. _popupHidden is still set here, so the
    // popup stays invisible while its listener closes it, and OnDisable then restores the alpha.
    ShopPurchased.Invoke();
}

// Showing clears _popupHidden, but hiding does not set it; OnClicked does that itself.
void OutOfCoinMoreOffersButton::SetPopupVisible(bool visible) {
    if (platform::CanvasGroup* group = popupCanvasGroup.Get()) group->SetAlpha(visible ? 1.f : 0.f);
    SetPopupInteractable(visible);
    if (visible) _popupHidden = false;
}

// Leaves the alpha alone, which lets OnClicked freeze a popup that is still fading out.
void OutOfCoinMoreOffersButton::SetPopupInteractable(bool interactable) {
    if (platform::CanvasGroup* group = popupCanvasGroup.Get()) {
        group->SetInteractable(interactable);
        group->SetBlocksRaycasts(interactable);
    }
}
