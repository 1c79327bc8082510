#pragma once
// The chain offer in the purchase pipeline: the rewards of the stage that sells a product, and
// the presentation of a stage's purchase, added at boot.
void RegisterChainOfferPurchaseHooks();
void UnregisterChainOfferPurchaseHooks();
