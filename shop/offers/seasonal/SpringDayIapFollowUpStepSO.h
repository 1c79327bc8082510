#pragma once
// The spring-day gift's follow-up: a session whose time ran out with both packs had and the bonus
// chest not opened gets the bonus granted and presented here, which closes the session. It pauses
// the flow until the presentation's splash ends.
#include <cstdint>

#include "home/flow/HomeFlowStepSO.h"

class SpringDayIapFollowUpStepSO : public HomeFlowStepSO {
  public:
    enum class Reason : int32_t { None = 0 };

    bool OnCanExecute() override;
    platform::Routine OnExecute() override;
};
