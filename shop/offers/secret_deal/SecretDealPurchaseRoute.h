#pragma once
// The secret deal's purchase route (route 20, before the summer offers), added to the purchase routes at
// boot.
void RegisterSecretDealPurchaseRoute();
void UnregisterSecretDealPurchaseRoute();
