#pragma once
// The home-flow steps of the two rotations. The rotation popups and shop items pause and resume the
// home flow at these types; what each step opens is the rotation handler's home-flow rule, and once
// a step showed its rotation it stays idle for the rest of the run.
#include "home/flow/HomeFlowStepSO.h"

// The high-value rotation (lucky chance, same price bigger prize).
class RotationOddIAPRandomStepSO : public HomeFlowStepSO {
  public:
    bool OnCanExecute() override;
    platform::Routine OnExecute() override;
};

// The low-value rotation (surprise boost, happy hour).
class RotationEvenIAPRandomStepSO : public HomeFlowStepSO {
  public:
    bool OnCanExecute() override;
    platform::Routine OnExecute() override;
};
