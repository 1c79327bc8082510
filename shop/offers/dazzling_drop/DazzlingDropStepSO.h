#pragma once
// The Dazzling Drop's home-flow step: the session's first showing, then one showing per local day
// (the login of a new day clears the daily flag). The popup sets both flags as it opens; the flow
// stays paused until the player closes the board.
#include <cstdint>

#include "home/flow/HomeFlowStepSO.h"

class DazzlingDropStepSO : public HomeFlowStepSO {
  public:
    enum class Reason : int32_t { FirstTime = 1, Daily = 2 };

    bool OnCanExecute() override;
    platform::Routine OnExecute() override;
};
