#pragma once
// The remove-ads button that sits with the banner advertisement at the bottom of the screen. It
// lives for the whole run; the entry scene initialises it once. Its object shows only while the
// permanent no-ads product is not owned.
//
// The bar placement for the with-banner layout, the button's tap (which opens the no-ads offer)
// and its level-start check come with the no-ads offer and the popup framework.
#include "platform/engine/Component.h"

struct RemoveAdsArgs;

class NoAdsBanner : public platform::Behaviour {
  public:
    // Shows the object exactly while no-ads is not owned.
    void Init();
    bool IsShown() const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    void OnRemoveAds(RemoveAdsArgs args);
    void ApplyNoAds();
    bool listening_ = false;
};
