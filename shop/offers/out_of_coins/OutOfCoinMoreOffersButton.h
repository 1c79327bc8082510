#pragma once
// The more-offers button of the coin offer popups: it takes the player to the shop and back
// without losing the popup. On the home screen the popup hides (its close runs as usual) and the
// bottom menu switches to its shop tab; elsewhere the popup stays open but invisible under the
// shop popup, and comes back with the placement it had once the shop closes. A purchase in that
// shop closes the shop and is handed to the popup through ShopPurchased.
//
// The layouts it switches (positions, sizes, sprites, the text's largest auto-size, the particle
// shape, decorations) are scene data; the remote switch "out_of_coins_ui_more_offers" picks
// between the more-offers layout and the legacy one. The component sits on the popup's root
// object; the popup is the frame found there when the button wakes.
#include <string>
#include <vector>

#include "analytics/Metricove.h"
#include "platform/bus/Event.h"
#include "platform/engine/Object.h"
#include "platform/engine/Math.h"
#include "platform/services/store/StoreService.h"
#include "ui_kit/kit/KitClickHook.h"

namespace platform {
class CanvasGroup;
class GameObject;
class Image;
class ParticleSystem;
class RectTransform;
class Text;
}  // namespace platform
class FrameBase;
class KitButton;

class OutOfCoinMoreOffersButton : public platform::Behaviour {
  public:
    static constexpr const char* ShopPopupName = "ShopPopup";

    struct RectLayout {
        platform::Ref<platform::RectTransform> target;
        platform::Vector2 legacyPosition{0, 0};
        platform::Vector2 legacySize{0, 0};
        platform::Vector2 moreOffersPosition{0, 0};
        platform::Vector2 moreOffersSize{0, 0};
    };
    struct SpriteLayout {
        platform::Ref<platform::Image> target;
        std::string legacySprite;
        std::string moreOffersSprite;
    };

    // Scene data.
    platform::Ref<KitButton> button;
    platform::Ref<platform::CanvasGroup> popupCanvasGroup;
    std::vector<RectLayout> rectLayouts;
    std::vector<SpriteLayout> spriteLayouts;
    std::vector<platform::Ref<platform::GameObject>> moreOffersDecorations;
    platform::Ref<platform::Text> layoutText;
    float legacyFontSizeMax = 0.f;
    float moreOffersFontSizeMax = 0.f;
    platform::Ref<platform::ParticleSystem> layoutParticles;
    float legacyShapeAngle = 0.f;
    float legacyShapeRadius = 0.f;
    float moreOffersShapeAngle = 0.f;
    float moreOffersShapeRadius = 0.f;

    // Raised when something was bought in the shop this button opened.
    platform::Event<> ShopPurchased;

    bool IsShopOpen() const { return _inShopFlow; }
    bool IsPopupHidden() const { return _popupHidden; }
    FrameBase* Popup() const { return popup_.Get(); }

    // Applies the layout the remote switch asks for.
    void Refresh();
    void ApplyLayout(bool moreOffers);
    void OnClicked();
    void OpenShop();
    void OpenHomeShopTab();
    void ReturnToPopup();
    // The shop's hidden callback: stops listening, then returns to the popup.
    void OnShopClosed();
    void StopListeningShop();
    void OnPurchaseSucceeded(const platform::StoreProduct& product);
    void SetPopupVisible(bool visible);
    void SetPopupInteractable(bool interactable);
    // The active scene is "Home".
    static bool IsAtHome();

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    platform::Ref<FrameBase> popup_;
    platform::Ref<FrameBase> _shop;
    bool _inShopFlow = false;
    bool _popupHidden = false;
    bool listening_ = false;
    IAPPlacement _placementBeforeShop = IAPPlacement::none;
    KitClickHook hookClick_;
};
