#pragma once
// The shop as a popup, opened wherever coins are missing (revive with coins, hearts, boosters, an
// extra basket, the coin bar's add button, the profile's paid change, the out-of-coin offer's
// more-offers button). Every opener pushes it by the name "ShopPopup". Its shop is initialised in
// game on every show, so purchases report the placement ingame_coin_display even on the home
// screen. Close works once per showing. Main thread only.
#include <functional>

#include "ui_kit/frames/FrameBase.h"
#include "platform/engine/Object.h"
#include "ui_kit/kit/KitClickHook.h"

class HomeShop;
class KitButton;

class ShopPopup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "ShopPopup";
    // Registers the popup's template (and the shop page's) once.
    static void RegisterTemplate();

    platform::Ref<HomeShop> homeShop;
    platform::Ref<KitButton> btnClose;

    // The shop the popup shows; set on every show.
    HomeShop* CurrentShop() const { return currentShop_.Get(); }
    bool IsClicked() const { return _isClicked; }

    void Awake() override;
    void OnDestroy() override;
    // After the base's show: the tap haptic, "btn_shop_display", the shop initialised in game and
    // the shop_open sound.
    void OnShow(std::function<void()> onCompleted, bool instant) override;
    // The close button: the first tap of a showing hides the popup; later ones are ignored.
    void OnClickClose();

  private:
    platform::Ref<HomeShop> currentShop_;
    bool _isClicked = false;
    KitClickHook hookClose_;
};
