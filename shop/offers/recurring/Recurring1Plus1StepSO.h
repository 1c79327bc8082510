#pragma once
// The one-plus-one offer's home-flow steps. The main step opens the popup the first time a session
// can show (placement reach_level) and once per app launch after that (home_auto_popup), pausing the
// flow until the popup closes or its purchase splash ends. The follow-up step grants a bought but
// unclaimed free pack once the purchase window is over.
#include "home/flow/HomeFlowStepSO.h"

class Recurring1Plus1StepSO : public HomeFlowStepSO {
  public:
    enum class Reason : int32_t { FirstOpen = 0, NewSession = 1 };

    bool OnCanExecute() override;
    platform::Routine OnExecute() override;
};

class Recurring1Plus1FollowUpStepSO : public HomeFlowStepSO {
  public:
    bool OnCanExecute() override;
    platform::Routine OnExecute() override;
};
