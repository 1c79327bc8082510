#pragma once
// The card album's answers to the purchase-success popup and its items: the card configuration,
// its waiting packs and their claim chain, and the pictures of the packs. Installed at boot
// (wiring::ShopPage).
void InstallCardPurchaseSuccessHooks();
void UninstallCardPurchaseSuccessHooks();
