// The special deal's purchase route, newer form (route 12).
#include "shop/special_deal/SpecialDealPurchaseRoute.h"

#include "shop/IAPPurchaseRoutes.h"
#include "shop/special_deal/SpecialDealPurchaseRoute.h"
#include "shop/special_deal/SpecialDealService.h"

namespace {

using Context = IAPManager::PurchaseContext;
using L = IapLogicId;

}  // namespace

// Both ends of the id range are SpecialDealNew, so the route answers to that one logic id.
void RegisterSpecialDealPurchaseRoute() {
    IAPPurchaseRoutes::Add(
        "special_deal_new",
        IAPPurchaseRoute::ForLogicIds(12, L::SpecialDealNew, L::SpecialDealNew, [](IAPManager&, Context& c) {
            // The route grants nothing itself. It passes on the context's home screen and leaves
            // the rest to the service.
            SpecialDealService::OnPurchaseComplete(c.homeScreen);
        }));
}

void UnregisterSpecialDealPurchaseRoute() {
    // Must be the same string that was used to add the route.
    IAPPurchaseRoutes::Remove("special_deal_new");
}
