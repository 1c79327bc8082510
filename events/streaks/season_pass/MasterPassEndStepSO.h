#pragma once
// The season pass's end step. Its end popup comes with the season pass; what it does here is the
// golden-benefit reconciliation on every check and run, which keeps lives and the golden frame
// in line with the pass when the home screen shows. It never opens anything. Its category, name
// and place are data of the profile; the constructor leaves the category Utility.
#include "home/flow/HomeFlowStepSO.h"

class MasterPassEndStepSO : public HomeFlowStepSO {
  public:
    bool OnCanExecute() override;
    platform::Routine OnExecute() override;
};
