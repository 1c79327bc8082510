#pragma once
// The pass products' route of the purchase manager (kept apart from the other routes: it is the
// only one that reaches into the season pass).
#include "shop/IAPManager.h"

void RunPassPurchaseRoute(IAPManager& manager, IAPManager::PurchaseContext& context);
