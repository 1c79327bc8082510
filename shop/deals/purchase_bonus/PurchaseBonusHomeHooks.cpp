/*
 * Assigns home's tab-change hook; the manager is looked up on each call, and without one nothing
 * happens.
 */
#include "shop/deals/purchase_bonus/PurchaseBonusHomeHooks.h"

#include "home/HomeFeatureHooks.h"
#include "shop/deals/purchase_bonus/PurchaseBonusManager.h"

void RegisterPurchaseBonusHomeHooks() {
    HomeFeatureHooks::menuTabChanged = [] {
        if (auto* bonus = PurchaseBonusManager::Find()) bonus->FinalizePendingExpiredOfferNow();
    };
}
