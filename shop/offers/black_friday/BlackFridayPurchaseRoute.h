#pragma once
// The Black Friday deals' purchase route (route 5), added to the purchase routes at boot.
void RegisterBlackFridayPurchaseRoute();
void UnregisterBlackFridayPurchaseRoute();
