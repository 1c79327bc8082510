#pragma once
// The rotating boost packs' purchase route (route 15): a rotation's open screen gets the verified purchase
// from here only, once per transaction, added to the purchase routes at boot.
void RegisterRotationPurchaseRoute();
void UnregisterRotationPurchaseRoute();
