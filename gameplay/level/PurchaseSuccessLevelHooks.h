#pragma once
// The level screen's answer to the purchase-success popup: the coin bar coins bought over the
// level fly to. Installed at boot (wiring::ShopPage).
void InstallPurchaseSuccessLevelHooks();
void UninstallPurchaseSuccessLevelHooks();
