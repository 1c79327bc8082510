#pragma once
// The summer offer 1's home-flow step: opens SummerOffer1Popup the first time a session can show
// (placement reach_level) and once per app launch after that (home_auto_popup). It pauses the flow
// before the push; the popup's close or the purchase presentation resumes it.
#include <cstdint>

#include "home/flow/HomeFlowStepSO.h"

class SummerOffer1StepSO : public HomeFlowStepSO {
  public:
    enum class Reason : int32_t { FirstTime = 0, SessionReminder = 1 };

    bool OnCanExecute() override;
    platform::Routine OnExecute() override;
};
