#pragma once
// The Christmas purchase-bonus popup. Only the out-of-coin checks and the placement its step sets
// are here; the popup itself (no template yet) comes with the bonus offer, whose switch is a
// constant off.
#include <functional>

#include "analytics/Metricove.h"

class ChristmasIapBonusPopup {
  public:
    // The placement the bonus popup reports, set by its home-flow step before the push.
    static inline IAPPlacement IapBonusPlacement = IAPPlacement::none;
    // Whether the bonus offer may show before the out-of-coin flow: the Christmas offers are
    // switched off, so never.
    static bool CanShowIapBonusOutOfCoin() { return false; }
    // Shows the bonus popup, then onHide. Nothing is due while the offers are switched off:
    // answers false, shows nothing and never runs onHide.
    static bool ShowIapBonusBeforeOutOfCoin(const std::function<void()>& /*onHide*/) { return false; }
};
