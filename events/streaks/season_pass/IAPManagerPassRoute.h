#pragma once
// The season pass in the purchase pipeline: the pass products' route (route 4) and the claim of a
// pass product before the grant, added at boot.
#include "shop/IAPManager.h"

void RunPassPurchaseRoute(IAPManager& manager, IAPManager::PurchaseContext& context);
void RegisterPassPurchaseRoute();
void UnregisterPassPurchaseRoute();
