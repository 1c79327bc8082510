#pragma once
// The umbrella missions' hand-out after the event's time is over: every open stage box and the
// final reward are granted at once and shown in one presentation; the session is then wiped and
// its year locked, and the flow resumes once (after the presentation, or after its card-pack
// opening when a pack waits).
#include <vector>

#include "home/flow/HomeFlowStepSO.h"
#include "platform/bus/Event.h"
#include "ui_kit/rewards/Reward.h"

class UmbrellaEndStepSO : public HomeFlowStepSO {
  public:
    static constexpr const char* PauseReason = "party_duties_end_rewards";
    static constexpr const char* ResumeReason = "party_duties_end_rewards_closed";

    bool OnCanExecute() override;
    platform::Routine OnExecute() override;
    // Ends the hand-out and resumes the flow; a second call does nothing.
    static void CloseEndFlow();
    static bool IsEndFlowOpen() { return _isEndFlowOpen; }
    // Raised with what the hand-out granted, before it is presented (the host prints it).
    static inline platform::Event<const std::vector<Reward>&> OnEndRewardsGranted;
    // Forgets a hand-out left open (a new run, or a test).
    static void ResetForTests() { _isEndFlowOpen = false; }

  private:
    static inline bool _isEndFlowOpen = false;
};
