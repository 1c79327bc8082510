#pragma once
// The home-flow step that offers the permanent no-ads bundle, and after it (no bundle bought) the
// no-ads VIP pass. It runs for the first no-ads prompt while the ad-choice popup is switched off
// (that prompt passes the show quota), and on a return from a level with the daily no-ads offer
// pending.
#include <cstdint>

#include "home/flow/HomeFlowStepSO.h"

class NoAdsBundleStepSO : public HomeFlowStepSO {
  public:
    enum class Reason : int32_t { FirstTime = 0, DailyInterstitial = 1 };

    NoAdsBundleStepSO() { category = HomeFlowCategory::Utility; }
    bool OnCanExecute() override;
    platform::Routine OnExecute() override;
};
