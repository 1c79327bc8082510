#pragma once
// The home-flow step that introduces the Winter Trinkets mini-game with its unlock popup (which
// starts the session's board and deals 3 pickaxes, whichever button is pressed). Runs only while
// the mini-game's switch is on, its session has started and its board has not.
#include "home/flow/HomeFlowStepSO.h"

class ChristmasWinterTrinketsStartStepSO : public HomeFlowStepSO {
  public:
    bool OnCanExecute() override;
    platform::Routine OnExecute() override;
};
