#pragma once
// The no-ads pass in the purchase pipeline: its packs' route (route 21) and the pipeline's
// questions about its packs, added at boot.
void RegisterNoAdsVipPassPurchaseRoute();
void UnregisterNoAdsVipPassPurchaseRoute();
