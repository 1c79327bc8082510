#pragma once
// The spring-day gift's home-flow step: the first showing of a session (reach_level) and one
// reminder per app launch (home_auto_popup). It pauses the flow before the popup; the popup's
// close or the reward splash (when the popup is not reopened) resumes it.
#include <cstdint>

#include "home/flow/HomeFlowStepSO.h"

class SpringDayIapStepSO : public HomeFlowStepSO {
  public:
    enum class Reason : int32_t { FirstTime = 0, SessionReminder = 1 };

    bool OnCanExecute() override;
    platform::Routine OnExecute() override;
};
