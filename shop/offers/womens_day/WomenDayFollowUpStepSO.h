#pragma once
// The women's-day gift's follow-up: when the offer window is over with free packs still pending,
// they are all claimed, granted and presented at once, and the session ends. The grant and the
// end are saved before the presentation opens, so a presentation that cannot open loses nothing.
// It pauses the flow until the presentation's splash ends.
#include <cstdint>

#include "home/flow/HomeFlowStepSO.h"

class WomenDayFollowUpStepSO : public HomeFlowStepSO {
  public:
    enum class Reason : int32_t { None = 0 };

    bool OnCanExecute() override;
    platform::Routine OnExecute() override;
};
