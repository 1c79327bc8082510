#pragma once
// The home-flow step at the end of the Winter Trinkets time: with pickaxes left it reopens the
// board (not on entering the home screen); with none it grants the stages completed but never
// claimed. Runs only while the mini-game's switch is on.
#include "home/flow/HomeFlowStepSO.h"

class ChristmasWinterTrinketsEndStepSO : public HomeFlowStepSO {
  public:
    bool OnCanExecute() override;
    platform::Routine OnExecute() override;
};
