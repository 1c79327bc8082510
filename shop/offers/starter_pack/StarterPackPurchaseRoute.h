#pragma once
// The starter pack's purchase route (route 11), added to the purchase routes at boot.
void RegisterStarterPackPurchaseRoute();
void UnregisterStarterPackPurchaseRoute();
