#include "shop/offers/halloween/HalloweenIapHomeHooks.h"

#include "home/HomeFeatureHooks.h"
#include "shop/offers/halloween/HalloweenIapPayload.h"
#include "shop/offers/halloween/HalloweenIapService.h"

void RegisterHalloweenIapHomeHooks() {
    HomeFeatureHooks::halloweenIapTryInitCycle = [] { HalloweenIapService::TryInitCycleOnHomeEnter(); };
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
