#pragma once
// The purchase bonus's home-flow step: it opens the popup right after a session starts (even when
// the popup was already shown today) and otherwise once a day while a session or its last chance
// runs. The routine ends when the popup hides; a purchase keeps the flow paused at this step until
// the purchase presentation resumes it. Its place in the flow is the profile's data.
#include "home/flow/HomeFlowStepSO.h"

class PurchaseBonusStepSO : public HomeFlowStepSO {
  public:
    bool OnCanExecute() override;
    platform::Routine OnExecute() override;
};
