#pragma once
// The special deal's purchase route, newer form (route 12), added to the purchase routes at boot.
void RegisterSpecialDealPurchaseRoute();
void UnregisterSpecialDealPurchaseRoute();
