#pragma once
// The remove-ads button that sits with the banner advertisement at the bottom of the screen. It
// lives for the whole run (kept across scene loads); the entry scene initialises it once. Its
// object shows only while the permanent no-ads product is not owned, its bar sits clear of the
// banner while one shows, and at every level start the button itself shows from the level the
// remote value "lv_no_ads_eligible" names.
//
// A tap opens the no-ads bundle popup (placement banner_btn_x); when that popup closes without a
// purchase and a VIP pack can still be sold, the VIP pass popup follows.
#include "platform/bus/Event.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class GameObject;
}
class FitPositionWithAds;
class KitButton;
struct ReloadBanner;
struct RemoveAdsArgs;

class NoAdsBanner : public platform::Behaviour {
  public:
    static constexpr const char* EligibleLevelKey = "lv_no_ads_eligible";

    // Raised on every tap of the button, before anything else (the card chest-drop tooltip closes
    // itself on it).
    static inline platform::Event<> OnClickedNoAds;

    // Places the bar for the with-banner or no-banner layout; may stay null (no bar to place).
    platform::Ref<FitPositionWithAds> fitPositionWithAds;
    platform::Ref<KitButton> btnNoAds;

    // Drawn above the scenes' own screens and below the popups and the loading cover.
    static constexpr int SortingOrder = 5;

    // The run's banner button under the parent (the entry scene's persistent canvas): its own
    // sorted canvas, a bottom bar that moves clear of the banner, and the button on it, hidden
    // until the first level start decides.
    static NoAdsBanner* Build(platform::GameObject& parent);

    // Places the bar for the current banner state and shows the object exactly while no-ads is
    // not owned.
    void Init();
    bool IsShown() const;
    // The button (not the whole object) is shown.
    bool IsButtonShown() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnEnable() override;
    void OnDisable() override;

    // The tap: see the class comment; also callable directly.
    void OnClickNoAds();
    // The level-start check of the button.
    void OnStartLevel();
    // What follows a bundle popup opened here: the VIP pass popup, unless no-ads is now owned or
    // no VIP pack can be sold.
    static void ShowVipAfterBundle();

  private:
    void OnRemoveAds(RemoveAdsArgs args);
    void OnReloadBanner(ReloadBanner args);
    void PlaceBar();
    void ApplyNoAds();
    bool listening_ = false;
    bool hooked_ = false;
    platform::Ref<KitButton> hookedButton_;
};
