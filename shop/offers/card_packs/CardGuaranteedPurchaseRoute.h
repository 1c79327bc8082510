#pragma once
// The guaranteed card pack's purchase route (route 15, after the rotations): the pack finishes its purchase
// itself, added to the purchase routes at boot.
void RegisterCardGuaranteedPurchaseRoute();
void UnregisterCardGuaranteedPurchaseRoute();
