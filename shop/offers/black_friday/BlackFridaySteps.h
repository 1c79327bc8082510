#pragma once
// The Black Friday massive deal's home-flow steps. BlackFridayDealStepSO opens the deal popup on
// its first showing ("reach_level") and once a new local day began ("home_auto_popup"), while the
// deal is unlocked. BlackFridayDealFollowUpStepSO grants a free pack left uncollected once the
// latest seen time is within 10 s of the deal's end (or past it), and presents it.
#include <cstdint>

#include "home/flow/HomeFlowStepSO.h"

class BlackFridayDealStepSO : public HomeFlowStepSO {
  public:
    enum class Reason : int32_t { FirstTime = 0, DailyReminder = 1 };

    bool OnCanExecute() override;
    platform::Routine OnExecute() override;
};

class BlackFridayDealFollowUpStepSO : public HomeFlowStepSO {
  public:
    bool OnCanExecute() override;
    platform::Routine OnExecute() override;
};
