#pragma once
// The no-ads VIP pass on the home screen: its icon in the left column; while the pass is remotely
// on it takes the no-ads button's place.
#include "home/screen/HomeEntries.h"

// The entry's calls to the pass.
class NoAdsVipPassHomeOps : public HomeEntrySeam<NoAdsVipPassHomeOps> {
  public:
    virtual bool NoAdsVipPassRemoteEnabled();
};

void RegisterNoAdsVipPassHomeEntries();
void UnregisterNoAdsVipPassHomeEntries();
