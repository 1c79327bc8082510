#pragma once
// The secret deal's home-flow step: it opens a session and the popup once the player is eligible
// (FirstTime), and reminds once per app launch while the session can be bought (SessionReminder).
// It pauses the flow before the push; the popup's close or the purchase splash resumes it. Its
// place and category in the flow are the home-flow profile's data, like every step's.
#include <cstdint>

#include "home/flow/HomeFlowStepSO.h"

class SecretDealStepSO : public HomeFlowStepSO {
  public:
    enum class Reason : int32_t { FirstTime = 0, SessionReminder = 1 };

    bool OnCanExecute() override;
    platform::Routine OnExecute() override;
};
