#pragma once
// The welcome-back gift as a home-flow step: it shows the run's welcome-back presentation when the
// runtime can present one. Its category, name and place are data of the profile; the constructor
// leaves the category Utility.
#include "home/flow/HomeFlowStepSO.h"

class WelcomeBackStepSO : public HomeFlowStepSO {
  public:
    bool OnCanExecute() override;
    platform::Routine OnExecute() override;
};
