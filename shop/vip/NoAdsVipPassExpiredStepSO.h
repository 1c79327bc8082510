#pragma once
// The home-flow step that offers the VIP pass again once it ran out (under trusted time) and a pack
// can be sold; showing it clears the run-out pass.
#include "home/flow/HomeFlowStepSO.h"

class NoAdsVipPassExpiredStepSO : public HomeFlowStepSO {
  public:
    NoAdsVipPassExpiredStepSO() { category = HomeFlowCategory::Utility; }
    bool OnCanExecute() override;
    platform::Routine OnExecute() override;
};
