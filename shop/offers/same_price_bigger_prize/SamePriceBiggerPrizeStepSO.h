#pragma once
// The streak deal's home-flow step: the first showing ("reach_level") and once a new local day
// began ("home_auto_popup"), while the offer is unlocked. It waits until the popup hides.
#include <cstdint>

#include "home/flow/HomeFlowStepSO.h"

class SamePriceBiggerPrizeStepSO : public HomeFlowStepSO {
  public:
    enum class Reason : int32_t { FirstTime = 0, DailyReminder = 1 };

    bool OnCanExecute() override;
    platform::Routine OnExecute() override;
};
