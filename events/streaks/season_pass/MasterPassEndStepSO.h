#pragma once
// The season pass's end step. It runs the golden-benefit reconciliation on every check and run,
// which keeps lives and the golden frame in line with the pass when the home screen shows, and for
// a cycle the player joined but never started it asks the event cycle manager whether a new cycle
// has begun (a new one replaces the record). For a started cycle whose time is up (the login time,
// brought up to now, reaches 3 s before the end) it opens the skin's end popup, which settles the
// cycle, and waits until it hides. When the skin has no end popup to open, the finished cycle is
// logged as waiting and the step stays silent (it never reports a popup it did not show). Its category, name and place are data of the profile; the
// constructor leaves the category Utility.
#include "home/flow/HomeFlowStepSO.h"

struct MasterPassPayload;

class MasterPassEndStepSO : public HomeFlowStepSO {
  public:
    bool OnCanExecute() override;
    platform::Routine OnExecute() override;

    // A started, not ended cycle of an unlocked pass whose login time reached its end − 3 s.
    static bool IsDueForEnd(const MasterPassPayload* payload);
};
