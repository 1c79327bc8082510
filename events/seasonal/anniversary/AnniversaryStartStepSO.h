#pragma once
// The anniversary session's start step: once per session, when the event's cycle has just started
// and the start popup was never shown for it, it opens the start popup (whose set-up starts the
// board with its first pickaxes) and waits until the popup has hidden. The popup's Play keeps the
// flow paused at this step while the board shows. Its category, name and place are data of the
// profile; the constructor leaves the category Utility.
#include "home/flow/HomeFlowStepSO.h"

class AnniversaryStartStepSO : public HomeFlowStepSO {
  public:
    static constexpr const char* FirstTimeShowLog = "AnniversaryStartStepSO - OnCanExecute: first time show";

    bool OnCanExecute() override;
    platform::Routine OnExecute() override;
};
