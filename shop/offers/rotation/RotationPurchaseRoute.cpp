// The rotating boost packs' purchase route (route 15): a rotation's open screen gets the verified purchase
// from here only, once per transaction.
#include "shop/offers/rotation/RotationPurchaseRoute.h"

#include "shop/IAPPurchaseRoutes.h"
#include "shop/offers/rotation/RotationPurchaseHandover.h"
#include "shop/offers/rotation/RotationPurchaseRoute.h"
#include "shop/offers/rotation/RotationRandomBoostPackService.h"

namespace {

using Context = IAPManager::PurchaseContext;
using L = IapLogicId;

}  // namespace

void RegisterRotationPurchaseRoute() {
    IAPPurchaseRoute route =
        IAPPurchaseRoute::ForLogicIds(15, L::SPBP, L::HappyHour, [](IAPManager&, Context& c) {
            // A screen grants one frame later: the purchase's report names it instead of an empty grant.
            bool leftToScreen = false;
            RotationPurchaseHandover::HandOver(c.product.Id(), c.product.transactionId, &leftToScreen);
            if (leftToScreen) c.grantedBy = "the pack's screen";
        });
    // A rotation product no package of either rotation sells would be paid for and granted nothing.
    route.canResolve = [](const IAPRewardCatalogSO::Entry& entry) {
        return RotationRandomBoostPackService::IsRotationProduct(entry.productId);
    };
    IAPPurchaseRoutes::Add("rotation", std::move(route));
}

void UnregisterRotationPurchaseRoute() {
    IAPPurchaseRoutes::Remove("rotation");
}
