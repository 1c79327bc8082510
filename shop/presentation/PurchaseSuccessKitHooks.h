#pragma once
// What the UI kit's widgets ask of the purchase-success popup: the step-by-step offers' lock
// buttons hold their unlock while the popup shows. Installed at boot (wiring::ShopPage).
void InstallPurchaseSuccessKitHooks();
void UninstallPurchaseSuccessKitHooks();
