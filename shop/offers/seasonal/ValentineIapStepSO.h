#pragma once
// The Valentine deal's home-flow step: the first showing of a session (reach_level), one reminder
// per app launch (home_auto_popup), and the package change when the current package's window ran
// out while the session still has time (DegradePack). It pauses the flow before the popup; the
// popup's close or the purchase splash resumes it.
#include <cstdint>

#include "home/flow/HomeFlowStepSO.h"

class ValentineIapStepSO : public HomeFlowStepSO {
  public:
    enum class Reason : int32_t { FirstTime = 0, SessionReminder = 1, DegradePack = 2 };

    bool OnCanExecute() override;
    platform::Routine OnExecute() override;
};
