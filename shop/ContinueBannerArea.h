#pragma once
// The swipeable carousel of offer banners that the continue, buy-booster and add-box popups show
// above their panel. Least form: the offers it would show (the Nightmare offer, the fail offer
// from level 8, the hard and super-hard level kits, the special deal, the pass pack, the decorated
// pouch from level 10) come with the offer events, so Init builds no banner and the popups lay
// their panel out without the carousel. Nothing here sells or grants anything.
#include "platform/bus/Event.h"
#include "platform/engine/GameObject.h"

class ContinueBannerArea : public platform::Behaviour {
  public:
    // Raised when the Nightmare offer's banner goes away (after its purchase).
    static inline platform::Event<> OnNightmareIapBannerRemoved;

    // Rebuilds the carousel; answers whether at least one banner shows. No offer is built yet.
    bool Init() {
        bannerCount_ = 0;
        return HasBanner();
    }
    bool HasBanner() const { return bannerCount_ > 0; }
    // The banners of bought offers leave the carousel. With no banner built there is none to remove.
    void RemoveSpecialDeal() {}
    void RemoveHardLevelKitOffer() {}
    void RemoveSuperHardLevelKitOffer() {}

  private:
    int bannerCount_ = 0;
};
