#pragma once
// The no-ads pass in the purchase pipeline: its packs' route (route 21), the pipeline's questions
// about its packs and the bundle step's hold on a bundle bought, added at boot.
void RegisterNoAdsVipPassPurchaseRoute();
void UnregisterNoAdsVipPassPurchaseRoute();
