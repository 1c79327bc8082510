#pragma once
// The no-ads VIP pass packs as their own group on the shop page (after the limited offers, before
// the no-ads group), and their cards in the page's description. Registered at boot.
void RegisterNoAdsVipPassShopEntries();
void UnregisterNoAdsVipPassShopEntries();
