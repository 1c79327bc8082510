#pragma once
// The level kits' purchase routes (routes 18 and 19), added to the purchase routes at boot.
void RegisterLevelKitPurchaseRoutes();
void UnregisterLevelKitPurchaseRoutes();
