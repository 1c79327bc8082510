// The dazzling drop's purchase route (route 8): its spins finish their purchases themselves.
#include "shop/offers/dazzling_drop/DazzlingDropPurchaseRoute.h"

#include "shop/IAPPurchaseRoutes.h"
#include "shop/offers/dazzling_drop/DazzlingDropPopup.h"
#include "shop/offers/dazzling_drop/DazzlingDropPurchaseRoute.h"

namespace {

using Context = IAPManager::PurchaseContext;
using L = IapLogicId;

void RouteDazzlingDrop(IAPManager&, Context& c) {
    DazzlingDropPopup::OnVerifiedSpinPurchase(static_cast<int32_t>(c.entry.logicId) -
                                              static_cast<int32_t>(L::DazzlingDrop1) + 1);
}

}  // namespace

void RegisterDazzlingDropPurchaseRoute() {
    IAPPurchaseRoutes::Add("dazzling_drop", IAPPurchaseRoute::ForLogicIds(
                                                8, L::DazzlingDrop1, L::DazzlingDrop7, RouteDazzlingDrop));
}

void UnregisterDazzlingDropPurchaseRoute() {
    IAPPurchaseRoutes::Remove("dazzling_drop");
}
