#pragma once
// The purchase-bonus offer's card in the home shop's limited offers. Least form: the card comes
// with the purchase-bonus offer, so Init places nothing and remembers only the placement; the
// shop never shows a purchase-bonus card yet. Main thread only.
#include "analytics/Metricove.h"
#include "platform/engine/Component.h"

class PurchaseBonusShopPackManager : public platform::Behaviour {
  public:
    // Places no card (see above).
    void Init(IAPPlacement placement) { placement_ = placement; }
    IAPPlacement placement() const { return placement_; }

  private:
    IAPPlacement placement_ = IAPPlacement::none;
};
