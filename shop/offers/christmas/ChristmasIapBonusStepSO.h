#pragma once
// The Christmas purchase-bonus offer's home-flow step. Only the class is here, so the purchase
// road can pause and resume the flow at it: the step opens nothing until the bonus popup comes
// with the Christmas offers.
#include "home/flow/HomeFlowStepSO.h"

class ChristmasIapBonusStepSO : public HomeFlowStepSO {
  public:
    bool OnCanExecute() override { return false; }
    platform::Routine OnExecute() override { co_return; }
};
