#pragma once
// The card-treasures offer's home-flow step: it opens the offer's popup by itself once per local day
// while a session is on show (or right after one started). Running marks the day, so the step stays
// quiet until the date changes whatever the session does. The flow stays paused at this step while
// the popup is open; the popup's close or the purchase presentation's end resumes it. Its place in
// the flow is the profile's data.
#include <cstdint>

#include "home/flow/HomeFlowStepSO.h"

class BirthdayIap2StepSO : public HomeFlowStepSO {
  public:
    enum class Reason : int32_t { AutoPopup = 0 };

    bool OnCanExecute() override;
    platform::Routine OnExecute() override;
};
