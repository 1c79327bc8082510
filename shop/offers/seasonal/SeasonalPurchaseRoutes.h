#pragma once
// The seasonal offers' purchase routes: Valentine (route 9), the spring gift (10) and the summer offers (20),
// added to the purchase routes at boot.
void RegisterSeasonalPurchaseRoutes();
void UnregisterSeasonalPurchaseRoutes();
