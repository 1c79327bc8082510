/*
 * Hooks the deal into the return to home; the manager is looked up at each call, so none need
 * exist at registration.
 */
#include "shop/deals/anniversary/AnniversaryHomeHooks.h"

#include "home/HomeFeatureHooks.h"
#include "shop/deals/anniversary/Anniversary1Plus2Manager.h"

void RegisterAnniversaryHomeHooks() {
    // Each registration appends another callback, so this should run once.
    HomeFeatureHooks::menuReturnedHome.push_back([] {
        if (auto* anniversary = Anniversary1Plus2Manager::Find())
            anniversary->FinalizePendingExpiredOfferOnHomeContextExit();
    });
}
