// The secret deal's purchase route (route 20, before the summer offers).
#include "shop/offers/secret_deal/SecretDealPurchaseRoute.h"

#include "shop/IAPPurchaseRoutes.h"
#include "shop/offers/secret_deal/SecretDealPurchaseRoute.h"
#include "shop/offers/secret_deal/SecretDealService.h"

namespace {

using Context = IAPManager::PurchaseContext;
using L = IapLogicId;

}  // namespace

// Puts purchases with the SecretDeal logic id through to the deal's service, which does the
// granting.
void RegisterSecretDealPurchaseRoute() {
    IAPPurchaseRoutes::Add("secret_deal", IAPPurchaseRoute::ForLogicIds(
                                              20, L::SecretDeal, L::SecretDeal, [](IAPManager&, Context& c) {
                                                  // Only the home screen is taken from the context;
                                                  // the service works out the pack itself.
                                                  SecretDealService::OnPurchaseComplete(c.homeScreen);
                                              }));
}

void UnregisterSecretDealPurchaseRoute() {
    // The key must match the one given to Add.
    IAPPurchaseRoutes::Remove("secret_deal");
}
