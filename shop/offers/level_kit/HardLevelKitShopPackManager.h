#pragma once
// The hard-level and super-hard-level kits' cards in the home shop's limited offers. Least form:
// the kit cards (their banners and countdowns) come with the kit offers, so Init places nothing
// and remembers only the placement; the shop never shows a kit card yet, although a running kit
// still keeps the limited-offer group visible. Main thread only.
#include "analytics/Metricove.h"
#include "platform/engine/Component.h"

class HardLevelKitShopPackManager : public platform::Behaviour {
  public:
    // Places no card (see above).
    void Init(IAPPlacement placement) { placement_ = placement; }
    IAPPlacement placement() const { return placement_; }

  private:
    IAPPlacement placement_ = IAPPlacement::none;
};
