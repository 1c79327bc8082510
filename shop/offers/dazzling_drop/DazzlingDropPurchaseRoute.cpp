// The dazzling drop's purchase route (route 8): its spins finish their purchases themselves.
#include "shop/offers/dazzling_drop/DazzlingDropPurchaseRoute.h"

#include "platform/engine/Debug.h"
#include "platform/text/Format.h"
#include "shop/IAPPurchaseRoutes.h"
#include "shop/offers/dazzling_drop/DazzlingDropPopup.h"
#include "shop/offers/dazzling_drop/DazzlingDropPurchaseRoute.h"
#include "shop/offers/dazzling_drop/DazzlingDropService.h"

namespace {

using Context = IAPManager::PurchaseContext;
using L = IapLogicId;

void RouteDazzlingDrop(IAPManager&, Context& c) {
    const int32_t spin = static_cast<int32_t>(c.entry.logicId) - static_cast<int32_t>(L::DazzlingDrop1) + 1;
    if (!DazzlingDropService::FindPayload()) {
        // No board can ever run the spin: undone and left for the store to refund.
        platform::Debug::LogError(platform::Format("dazzling_drop: spin {0} bought without a session", spin));
        IAPPurchaseRoutes::ReportNothingToGrant();
        return;
    }
    DazzlingDropPopup::OnVerifiedSpinPurchase(spin);
    // The spin is owed to the board, which grants what it lands on.
    c.grantedBy = "the dazzling drop board";
}

}  // namespace

void RegisterDazzlingDropPurchaseRoute() {
    IAPPurchaseRoutes::Add("dazzling_drop", IAPPurchaseRoute::ForLogicIds(
                                                8, L::DazzlingDrop1, L::DazzlingDrop7, RouteDazzlingDrop));
}

void UnregisterDazzlingDropPurchaseRoute() {
    IAPPurchaseRoutes::Remove("dazzling_drop");
}
