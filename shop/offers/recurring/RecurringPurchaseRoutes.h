#pragma once
// The recurring offers' purchase routes: the one-or-all offer (route 16) and the one-plus-one offers (17),
// added to the purchase routes at boot.
void RegisterRecurringPurchaseRoutes();
void UnregisterRecurringPurchaseRoutes();
