/*
 * Fills the home screen's Halloween hooks with lambdas that forward to HalloweenIapService, and
 * clears them again on unregistering. The lambdas capture nothing, so all state stays in the
 * service and its stored payload.
 */
#include "shop/offers/halloween/HalloweenIapHomeHooks.h"

#include "home/HomeFeatureHooks.h"
#include "shop/offers/halloween/HalloweenIapPayload.h"
#include "shop/offers/halloween/HalloweenIapService.h"

void RegisterHalloweenIapHomeHooks() {
    // The candy event's cycle has been processed by now: candies still owed go to its record.
    HomeFeatureHooks::halloweenIapTryInitCycle = [] {
        // This goes first because it may replace the record and carry owed candies over;
        // CreditOwedCandies then works on the current record.
        HalloweenIapService::TryInitCycleOnHomeEnter();
        HalloweenIapService::CreditOwedCandies();
    };
    HomeFeatureHooks::halloweenIapCheckEndSession = [] { HalloweenIapService::CheckEndSession(); };
    HomeFeatureHooks::halloweenIapFindPayload = [] { return HalloweenIapService::FindPayload(); };
    HomeFeatureHooks::halloweenIapRefreshTimeCheatState = [](HalloweenIapPayload* payload) {
        return HalloweenIapService::RefreshTimeCheatState(payload);
    };
    HomeFeatureHooks::halloweenIapIsUnlockIAP = [] { return HalloweenIapService::IsUnlockIAP(); };
}

void UnregisterHalloweenIapHomeHooks() {
    HomeFeatureHooks::ClearHalloweenIap();
}
