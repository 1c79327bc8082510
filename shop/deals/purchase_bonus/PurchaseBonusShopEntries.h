#pragma once
// The purchase bonus's pack manager on the shop page's limited-offer group, with its card's
// template kept inactive under the group (its cards go into the carousel). Registered at boot.
void RegisterPurchaseBonusShopEntries();
void UnregisterPurchaseBonusShopEntries();
