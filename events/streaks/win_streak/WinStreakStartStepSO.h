#pragma once
// The win streak's start step of the home flow: the unlock popup at the start of a cycle (in its
// first-time form for a player who never started the win streak, else the rejoined form), and the
// board once per local day after the day's first win. The forced mark of the feature (set when the
// player reaches its level) lets the unlock popup past the run's quotas and is cleared when it
// shows. A board the following step has just shown in this visit silences it.
//
// The flow asks OnCanExecute more than once per visit (a look-ahead for any step to run, then
// the run itself). The day's first win is stamped when the check claims it, so a claimed day
// keeps its board owed until the board has been shown; a second check on the same day still
// answers yes instead of losing the board to the look-ahead.
#include <cstdint>

#include "home/flow/HomeFlowStepSO.h"

class WinStreakStartStepSO : public HomeFlowStepSO {
  public:
    enum class Reason : int32_t { FirstTime = 0, ReJoined = 1, FirstWinInDayClaimed = 2 };

    static constexpr const char* StepName = "WinStreakStartStepSO";

    WinStreakStartStepSO() { hasDynamicCategory = true; }
    // EventFeature while the win streak runs in its Halloween theme, else the asset's category.
    HomeFlowCategory CategoryForFlow() const override;
    bool OnCanExecute() override;
    platform::Routine OnExecute() override;

    // The day's board was claimed by a check and not shown yet.

  private:
    bool CanShowDailyBoard();
    bool dailyBoardOwed_ = false;
};
