#pragma once
// The hard-level and super-hard-level kits' home-flow step. Only the class is here, so the
// purchase road can resume the flow at it: the step opens nothing until the kit offers and their
// popups come.
#include "home/flow/HomeFlowStepSO.h"

class HardLevelKitSO : public HomeFlowStepSO {
  public:
    bool OnCanExecute() override { return false; }
    platform::Routine OnExecute() override { co_return; }
};
