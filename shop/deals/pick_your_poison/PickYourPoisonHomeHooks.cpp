/*
 * Fills two of home's hooks with forwards to the pack's clock and its badge; the badge hook needs
 * a non-null badge.
 */
#include "shop/deals/pick_your_poison/PickYourPoisonHomeHooks.h"

#include "home/HomeFeatureHooks.h"
#include "shop/deals/pick_your_poison/NightmareIapService.h"
#include "shop/deals/pick_your_poison/ui/NightmareIapDoubleTokenBadge.h"

void RegisterPickYourPoisonHomeHooks() {
    HomeFeatureHooks::nightmareNowUnix = [] { return NightmareIapService::NowUnix(); };
    HomeFeatureHooks::refreshDoubleTokenBadge = [](NightmareIapDoubleTokenBadge* badge) { badge->Refresh(); };
}
