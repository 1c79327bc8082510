#pragma once
// The token collection's home-flow steps: the start popup once per cycle (until it is closed), and
// the end popup once a cycle is over by time (its mark saved before the popup opens).
#include "home/flow/HomeFlowStepSO.h"

class TokenCollectionStepSO : public HomeFlowStepSO {
  public:
    static constexpr const char* StepName = "TokenCollectionStepSO";

    TokenCollectionStepSO() { category = HomeFlowCategory::Utility; }

    bool OnCanExecute() override;
    platform::Routine OnExecute() override;
};

class TokenCollectionEndStepSO : public HomeFlowStepSO {
  public:
    static constexpr const char* StepName = "TokenCollectionEndStepSO";

    TokenCollectionEndStepSO() { category = HomeFlowCategory::Utility; }

    // The step's reason: 1 when every stage was reached, else 0.
    bool OnCanExecute() override;
    platform::Routine OnExecute() override;
};

// Registered at boot under the names the flow profile lists.
void RegisterTokenCollectionHomeFlowSteps();
