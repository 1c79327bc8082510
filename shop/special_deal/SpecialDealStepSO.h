#pragma once
// The special deal's home-flow step. Least form: only the class is here, so the deal's purchase
// can pause and resume the flow at it. Opening the deal's popup from the flow (the first time, at
// the last chance and at a new window, with the auto-popup placement) comes with the offer events'
// home-flow steps; until then the step never runs.
#include "home/flow/HomeFlowStepSO.h"

class SpecialDealStepSO : public HomeFlowStepSO {
  public:
    bool OnCanExecute() override { return false; }
    platform::Routine OnExecute() override { co_return; }
};
