#pragma once
// The starter pack's home-flow step: the first automatic showing (only above level 4), the daily
// reminder (once per local day) and, after the 48 hours, the last chance (once). It pauses the flow
// before the push; the popup's close or the purchase splash resumes it. Unlike the other offers'
// steps it does not test the device clock.
#include <cstdint>

#include "home/flow/HomeFlowStepSO.h"

class StarterPackIapStepSO : public HomeFlowStepSO {
  public:
    enum class Reason : int32_t { FirstTime = 0, DailyReminder = 1, LastChance = 2 };
    // The first showing needs a level above this.
    static constexpr int32_t FirstTimeMinLevel = 4;

    bool OnCanExecute() override;
    platform::Routine OnExecute() override;
};
