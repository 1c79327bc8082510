#pragma once
// The win streak's following step of the home flow: the board after the first finished game of a
// cycle (a win), and after a game that changed the streak: a loss, or a retried level that was won
// (a loss from a streak of 0 shows nothing). Showing it marks the cycle's first game done, closes
// the level's session, clears the retry flag and raises the manager's first-time-popup flag, which
// keeps a start step asked after it in the same visit from showing the board again.
#include <cstdint>

#include "home/flow/HomeFlowStepSO.h"

class WinStreakFollowingStepSO : public HomeFlowStepSO {
  public:
    enum class Reason : int32_t { FinishedFirstGame = 0, LostGame = 1 };

    static constexpr const char* StepName = "WinStreakFollowingStepSO";

    bool OnCanExecute() override;
    platform::Routine OnExecute() override;
};
