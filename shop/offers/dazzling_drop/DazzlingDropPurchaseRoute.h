#pragma once
// The dazzling drop's purchase route (route 8): its spins finish their purchases themselves, added to the
// purchase routes at boot.
void RegisterDazzlingDropPurchaseRoute();
void UnregisterDazzlingDropPurchaseRoute();
