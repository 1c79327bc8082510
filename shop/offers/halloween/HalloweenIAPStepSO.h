#pragma once
// The Halloween treats offer's home-flow step. Only the class is here, so the purchase road can
// pause and resume the flow at it: the step opens nothing until the offer's popup comes with the
// offer.
#include "home/flow/HomeFlowStepSO.h"

class HalloweenIAPStepSO : public HomeFlowStepSO {
  public:
    bool OnCanExecute() override { return false; }
    platform::Routine OnExecute() override { co_return; }
};
