#pragma once
// The anniversary one-plus-two deal's two home-flow steps. Anniversary1Plus2StepSO opens the offer
// popup while a session runs or a last chance waits (reach_level on the first showing after a
// session start, home_auto_popup afterwards); the flow stays paused at this step while a purchase
// or a claim is presented, and the popup resumes it. Anniversary1Plus2EndStepSO grants the gifts a
// purchase unlocked but the session's expiry left unclaimed, with the reward presentation; it never
// runs on a return from gameplay, so the gifts wait for a plain home entry. Their places in the flow
// are the profile's data; both expect the home screen to have started the deal's session first.
#include <cstdint>

#include "home/flow/HomeFlowStepSO.h"

class Anniversary1Plus2StepSO : public HomeFlowStepSO {
  public:
    bool OnCanExecute() override;
    platform::Routine OnExecute() override;
};

class Anniversary1Plus2EndStepSO : public HomeFlowStepSO {
  public:
    static constexpr const char* ResumeReason = "Anniversary 1Plus2 expired rewards granted";
    // Real seconds the step still waits for the presentation's finished callback once the
    // presentation has hidden (its coin flight ends it). A presentation that drops the callback
    // must not hold the flow paused forever.
    static constexpr double PresentationEndGraceSeconds = 15.0;

    bool OnCanExecute() override;
    platform::Routine OnExecute() override;
};
