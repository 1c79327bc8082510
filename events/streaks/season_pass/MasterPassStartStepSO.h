#pragma once
// The season pass's start step: for a joined cycle not yet started, with a pass switch on, no
// clock-cheat block and the player above level 19, it opens the skin's unlock popup and waits
// until it hides. The Festive, Summer and Halloween skins run as event features.
#include "home/flow/HomeFlowStepSO.h"

class MasterPassStartStepSO : public HomeFlowStepSO {
  public:
    MasterPassStartStepSO() { hasDynamicCategory = true; }
    HomeFlowCategory CategoryForFlow() const override;
    bool OnCanExecute() override;
    platform::Routine OnExecute() override;
};
