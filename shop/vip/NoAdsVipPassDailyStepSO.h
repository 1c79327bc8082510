#pragma once
// The home-flow step that hands out the running VIP pass's gift of the day (trusted time only) and
// presents it; it passes the show quota. The gift is granted and saved before the presentation,
// so losing the presentation loses nothing.
#include "home/flow/HomeFlowStepSO.h"

class NoAdsVipPassDailyStepSO : public HomeFlowStepSO {
  public:
    NoAdsVipPassDailyStepSO() { category = HomeFlowCategory::Utility; }
    bool OnCanExecute() override;
    platform::Routine OnExecute() override;
};
