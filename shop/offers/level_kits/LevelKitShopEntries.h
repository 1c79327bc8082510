#pragma once
// The hard level kits' pack manager on the shop page's limited-offer group (its cards go into the
// carousel) and their limited-offer condition (a hard or super-hard kit running). Registered at boot.
void RegisterLevelKitShopEntries();
void UnregisterLevelKitShopEntries();
