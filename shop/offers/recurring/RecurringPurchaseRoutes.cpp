// The recurring offers' purchase routes: the one-or-all offer (route 16) and the one-plus-one offers (17).
#include "shop/offers/recurring/RecurringPurchaseRoutes.h"

#include "shop/IAPPurchaseRoutes.h"
#include "shop/offers/recurring/Recurring1Plus1Service.h"
#include "shop/offers/recurring/RecurringOneOrAllService.h"
#include "shop/offers/recurring/RecurringPurchaseRoutes.h"

namespace {

using Context = IAPManager::PurchaseContext;
using L = IapLogicId;

}  // namespace

void RegisterRecurringPurchaseRoutes() {
    IAPPurchaseRoutes::Add("recurring_one_or_all",
                           IAPPurchaseRoute::ForLogicIds(
                               16, L::RecurringOneOrAll, L::RecurringOneOrAll, [](IAPManager&, Context& c) {
                                   RecurringOneOrAllService::PurchaseSuccess(c.homeScreen, c.entry.productId);
                               }));
    // The open popup finishes its own purchase, else the service does.
    IAPPurchaseRoutes::Add(
        "recurring_1plus1",
        IAPPurchaseRoute::ForLogicIds(17, L::IAP1Plus1_1, L::IAP1Plus1_6, [](IAPManager&, Context& c) {
            Recurring1Plus1Service::PurchaseSuccess(c.homeScreen, c.entry.productId);
        }));
}

void UnregisterRecurringPurchaseRoutes() {
    IAPPurchaseRoutes::Remove("recurring_one_or_all");
    IAPPurchaseRoutes::Remove("recurring_1plus1");
}
