#pragma once
// The Christmas purchase-bonus popup. Only the out-of-coin checks are here; the popup itself comes
// with the Christmas offers, whose event switches are constants off.
#include <functional>

class ChristmasIapBonusPopup {
  public:
    // Whether the bonus offer may show before the out-of-coin flow: the Christmas offers are
    // switched off, so never.
    static bool CanShowIapBonusOutOfCoin() { return false; }
    // Shows the bonus popup, then onHide. Nothing is due while the offers are switched off:
    // answers false, shows nothing and never runs onHide.
    static bool ShowIapBonusBeforeOutOfCoin(const std::function<void()>& /*onHide*/) { return false; }
};
