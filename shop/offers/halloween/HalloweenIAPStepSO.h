#pragma once
// The Halloween treats offer's home-flow step: opens the offer popup the first time the offer can
// be bought and then once per local day (trusted clock) while it can, never after a purchase nor
// while the offer's clock-cheat block is raised. The purchase road pauses the flow at this step
// while its reward shows and resumes it afterwards.
#include "home/flow/HomeFlowStepSO.h"

struct HalloweenIapPayload;

class HalloweenIAPStepSO : public HomeFlowStepSO {
  public:
    bool OnCanExecute() override;
    platform::Routine OnExecute() override;

    // What decides a showing, gathered from the offer's service.
    struct Facts {
        bool hasPayload = false;
        bool timeCheat = false;
        bool remoteEnabled = false;
        bool unlocked = false;   // the offer's session runs and its time is not over
        bool purchased = false;  // a treats pack was bought
        bool firstOpened = false;
        bool newDay = false;
    };
    static bool ShouldShow(const Facts& facts);
    static Facts GatherFacts(const HalloweenIapPayload* payload);
};
