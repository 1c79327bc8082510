#pragma once
// The remove-ads button that sits with the banner advertisement at the bottom of the screen. It
// lives for the whole run; the entry scene initialises it once. Its object shows only while the
// permanent no-ads product is not owned, and its bar sits clear of the banner while one shows.
//
// The button's tap (which opens the no-ads offer) and its level-start check come with the no-ads
// offer and the popup framework.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

class FitPositionWithAds;
struct ReloadBanner;
struct RemoveAdsArgs;

class NoAdsBanner : public platform::Behaviour {
  public:
    // Places the bar for the with-banner or no-banner layout; may stay null (no bar to place).
    platform::Ref<FitPositionWithAds> fitPositionWithAds;

    // Places the bar for the current banner state and shows the object exactly while no-ads is
    // not owned.
    void Init();
    bool IsShown() const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    void OnRemoveAds(RemoveAdsArgs args);
    void OnReloadBanner(ReloadBanner args);
    void PlaceBar();
    void ApplyNoAds();
    bool listening_ = false;
};
