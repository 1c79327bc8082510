#pragma once
// The piggy bank's purchase route (route 7), added to the purchase routes at boot.
void RegisterPiggyBankPurchaseRoute();
void UnregisterPiggyBankPurchaseRoute();
