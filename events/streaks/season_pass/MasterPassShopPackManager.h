#pragma once
// The season pass's card in the home shop's limited offers. Least form: the card itself (its
// template, price and stage preview) comes with the pass's shop card, so Init places nothing and
// remembers only the placement it was asked for; the shop never shows a pass card yet.
// Main thread only.
#include "analytics/Metricove.h"
#include "platform/engine/Component.h"

class MasterPassShopPackManager : public platform::Behaviour {
  public:
    // Places no card (see above). forceNewPlacement ignores an earlier initialisation.
    void Init(IAPPlacement placement, bool forceNewPlacement = false, bool /*forceVisible*/ = true) {
        if (hasInit_ && !forceNewPlacement) return;
        placement_ = placement;
        hasInit_ = true;
    }
    bool hasInit() const { return hasInit_; }
    IAPPlacement placement() const { return placement_; }

  private:
    bool hasInit_ = false;
    IAPPlacement placement_ = IAPPlacement::none;
};
