#pragma once
// The home screen's answers to the purchase-success popup: its current coin bar, its key flight,
// its menu bar's home tab and its input while a showing hides. Installed at boot
// (wiring::ShopPage).
void InstallPurchaseSuccessHomeHooks();
void UninstallPurchaseSuccessHomeHooks();
