// The women's-day gift's purchase route (route 14).
#include "shop/offers/womens_day/WomenDayPurchaseRoute.h"

#include "shop/IAPPurchaseRoutes.h"
#include "shop/offers/womens_day/WomenDayConfig.h"
#include "shop/offers/womens_day/WomenDayPurchaseRoute.h"

namespace {

using Context = IAPManager::PurchaseContext;
using L = IapLogicId;

void RouteWomenDay(IAPManager&, Context& c) {
    // The level is the product's (logic ids 74 to 78), not the session's: the offer grants and
    // presents that level's paid side, and counts the purchase only on the level the ladder is on.
    WomenDayConfig::HandleVerifiedPurchase(
        c.homeScreen, static_cast<int32_t>(c.entry.logicId) - static_cast<int32_t>(L::BloomingGiftNonPayers));
}

}  // namespace

void RegisterWomenDayPurchaseRoute() {
    IAPPurchaseRoutes::Add(
        "womens_day", IAPPurchaseRoute::ForLogicIds(14, L::BloomingGiftNonPayers, L::BloomingGiftKillerWhales,
                                                    RouteWomenDay));
}

void UnregisterWomenDayPurchaseRoute() {
    IAPPurchaseRoutes::Remove("womens_day");
}
