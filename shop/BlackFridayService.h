#pragma once
// The Black Friday deals. Only the login check the start-up runs and the checks the out-of-coin
// chain makes are here; the deals, their payloads (kept by the event framework) and their popups
// come with the offer events.
#include <functional>

#include "analytics/Metricove.h"

class BlackFridayService {
  public:
    // The placement the deal popups report their purchases under; the openers set it before they
    // open one (the out-of-coin road: out_of_coin_ingame).
    static inline IAPPlacement CurrentIAPPlacementType = IAPPlacement::none;

    // The login check at start-up and after a cloud reload: a new local day resets the offer's
    // daily popup state in its payload. Payloads live in the event framework, which comes later;
    // with no payload there is nothing to reset.
    static void TriggerLoginGame() {}
    // Both deals are behind event switches that are constants off, so neither is ever unlocked.
    static bool IsUnlockSamePriceBiggerPrizeIAP() { return false; }
    static bool IsUnlockBlackFridayIAP() { return false; }
    // The deal popups shown before the out-of-coin flow, then onHide. Nothing is due while both
    // deals are locked: answers false, shows nothing and never runs onHide, so the caller goes on.
    static bool ShowBlackFridayPopupChainBeforeOutOfCoin(const std::function<void()>& /*onHide*/) { return false; }
};
