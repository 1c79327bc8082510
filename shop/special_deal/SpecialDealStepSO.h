#pragma once
// The special deal's home-flow step: the first time (while the player record holds the deal's
// forced mark), once more as a last chance after the deal's time is over, and at the start of a
// new deal cycle (starter-pack switch on or level 16 and up). Nothing once the deal was bought.
// The step does not pause the flow: a purchase from the popup pauses it at this step and the
// special-deal service resumes it after the reward splash.
#include <cstdint>

#include "home/flow/HomeFlowStepSO.h"

class SpecialDealStepSO : public HomeFlowStepSO {
  public:
    static constexpr int32_t NewCycleMinLevel = 16;

    enum class Reason : int32_t { FirstTime = 0, LastChance = 1, NewCycle = 2 };

    bool OnCanExecute() override;
    platform::Routine OnExecute() override;
};
