#pragma once
// The women's-day gift's home-flow step: one showing per app launch, the first of a session with
// the reach_level placement, later ones with home_auto_popup. It does not pause the flow: the
// flow goes on as soon as the popup has hidden.
#include <cstdint>

#include "home/flow/HomeFlowStepSO.h"

class WomenDayStepSO : public HomeFlowStepSO {
  public:
    enum class Reason : int32_t { FirstTime = 0, SessionReminder = 1 };

    bool OnCanExecute() override;
    platform::Routine OnExecute() override;
};
