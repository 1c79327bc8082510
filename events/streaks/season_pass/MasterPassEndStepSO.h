#pragma once
// The season pass's end step. It runs the golden-benefit reconciliation on every check and run,
// which keeps lives and the golden frame in line with the pass when the home screen shows, and for
// a cycle the player joined but never started it asks the event cycle manager whether a new cycle
// has begun (a new one replaces the record). The end popup that settles a started cycle comes
// with the season pass, so the step never runs. Its category, name and place are data of the
// profile; the constructor leaves the category Utility.
#include "home/flow/HomeFlowStepSO.h"

class MasterPassEndStepSO : public HomeFlowStepSO {
  public:
    bool OnCanExecute() override;
    platform::Routine OnExecute() override;
};
