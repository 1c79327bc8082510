// The guaranteed card pack's purchase route (route 15, after the rotations): the pack finishes its purchase
// itself.
#include "shop/offers/card_packs/CardGuaranteedPurchaseRoute.h"

#include "shop/IAPPurchaseRoutes.h"
#include "shop/offers/card_packs/CardGuaranteedPackService.h"
#include "shop/offers/card_packs/CardGuaranteedPurchaseRoute.h"

namespace {

using Context = IAPManager::PurchaseContext;
using L = IapLogicId;

}  // namespace

void RegisterCardGuaranteedPurchaseRoute() {
    IAPPurchaseRoutes::Add(
        "card_guaranteed",
        IAPPurchaseRoute::ForLogicIds(15, L::CardGuaranteed, L::CardGuaranteed,
                                      [](IAPManager&, Context& c) {
                                          // The catalogue gives these products no amounts: the pack's own
                                          // grant is what was granted. It goes through RewardUtils, so the
                                          // pipeline's recorder lists it, as granted.
                                          const CardGuaranteedPackResolution resolved =
                                              CardGuaranteedPackService::ResolveVerifiedPurchase(
                                                  c.product.Id(), c.product.transactionId);
                                          if (resolved.leftToScreen) c.grantedBy = "the pack's screen";
                                      }),
        1);
}

void UnregisterCardGuaranteedPurchaseRoute() {
    IAPPurchaseRoutes::Remove("card_guaranteed");
}
