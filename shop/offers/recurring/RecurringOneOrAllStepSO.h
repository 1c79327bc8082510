#pragma once
// The one-or-all offer's home-flow step. Least form: only the class is here, so the offer's popup can
// pause and resume the flow at it; opening the popup from the flow comes with the offer events'
// home-flow steps, and until then the step never runs.
#include "home/flow/HomeFlowStepSO.h"

class RecurringOneOrAllStepSO : public HomeFlowStepSO {
  public:
    bool OnCanExecute() override { return false; }
    platform::Routine OnExecute() override { co_return; }
};
