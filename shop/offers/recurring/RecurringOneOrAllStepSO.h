#pragma once
// The one-or-all offer's home-flow step: opens the popup the first time a session can show
// (placement reach_level) and once per app launch after that (home_auto_popup). It pauses the flow
// before the push; the popup's close or the purchase splash resumes it.
#include "home/flow/HomeFlowStepSO.h"

class RecurringOneOrAllStepSO : public HomeFlowStepSO {
  public:
    enum class Reason : int32_t { FirstOpen = 0, NewSession = 1 };

    bool OnCanExecute() override;
    platform::Routine OnExecute() override;
};
