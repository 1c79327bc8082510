#pragma once
// The Halloween treats' purchase route (route 3), added to the purchase routes at boot.
void RegisterHalloweenPurchaseRoute();
void UnregisterHalloweenPurchaseRoute();
