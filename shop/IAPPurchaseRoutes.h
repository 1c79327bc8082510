#pragma once
// The purchase routes by logic id: what a family of packs does after the common pipeline granted
// it (the feature's own side effects and its success presentation). The purchase manager holds
// the routes of its own packs (the fail offers, the special deal, the coin showers, the bundles);
// every offer, deal and pass adds its route at boot. The routes are tried in their order (the
// route's number, then its place within the number) and the first that takes the purchase
// decides; one no route takes gets the plain presentation of its catalogue grant (route 23).
#include <cstdint>
#include <functional>
#include <string>

#include "framework/bases/Registry.h"
#include "framework/events/IapLogicId.h"
#include "shop/BigRewardType.h"
#include "shop/IAPManager.h"

struct IAPPurchaseRoute {
    // The number the purchase report names ("route 15").
    int32_t route = 0;
    // The logic ids the route takes, first to last...
    IapLogicId first = IapLogicId::NoAd, last = IapLogicId::NoAd;
    // ...or, when set, what decides instead (a product the pipeline flagged, a pack's name).
    std::function<bool(const IAPManager::PurchaseContext&)> takes;
    // Asked before anything is granted: false leaves the purchase unresolved (a piggy bank needs
    // its session). Only for routes taken by logic id; none: it always can.
    std::function<bool(const IAPRewardCatalogSO::Entry&)> canResolve;
    std::function<void(IAPManager&, IAPManager::PurchaseContext&)> run;

    bool TakesLogicId(IapLogicId id) const;
    bool Takes(const IAPManager::PurchaseContext& context) const;

    static IAPPurchaseRoute ForLogicIds(int32_t route, IapLogicId first, IapLogicId last,
                                        std::function<void(IAPManager&, IAPManager::PurchaseContext&)> run);
};

namespace IAPPurchaseRoutes {

// The order value of a route: its number, then its place among the routes of that number.
constexpr int32_t Order(int32_t route, int32_t place = 0) {
    return route * 10 + place;
}

// Every route, the manager's own ones included, in their order.
Registry<std::string, IAPPurchaseRoute>& Routes();
// Adds a route at Order(route.route, place); false, with an error line, for a key already held.
bool Add(const std::string& key, IAPPurchaseRoute route, int32_t place = 0);
bool Remove(const std::string& key);

// The count form of the success popup with every granted amount, the card packs included.
void ShowFullCount(IAPManager& manager, IAPManager::PurchaseContext& context, BigRewardType type);
// The count form without the card packs.
void ShowShortCount(IAPManager& manager, IAPManager::PurchaseContext& context);
void PurchaseHaptic();
// Said by a route, or the feature code it runs, that found nothing to grant the purchase with and
// handed it to no screen (no session, no package for the product): when nothing else was granted,
// the pipeline undoes the purchase and leaves it unconfirmed, with an error line, so the store
// refunds it or delivers it again. Does nothing outside a route's run.
void ReportNothingToGrant();
// The analytics name of the earn placement the next grant is credited to.
std::string EarnPlacementName();

}  // namespace IAPPurchaseRoutes
