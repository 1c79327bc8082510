/*
 * Pairs the win streak's start, following and end step types with their own StepName in the
 * home-flow registry, so that a step can be found by name.
 */
#include "events/streaks/win_streak/WinStreakHomeFlowSteps.h"

#include "events/streaks/win_streak/WinStreakEndStepSO.h"
#include "events/streaks/win_streak/WinStreakFollowingStepSO.h"
#include "events/streaks/win_streak/WinStreakStartStepSO.h"
#include "home/flow/HomeFlowSteps.h"

void RegisterWinStreakHomeFlowSteps() {
    HomeFlowSteps::Register<WinStreakStartStepSO>(WinStreakStartStepSO::StepName);
    HomeFlowSteps::Register<WinStreakFollowingStepSO>(WinStreakFollowingStepSO::StepName);
    HomeFlowSteps::Register<WinStreakEndStepSO>(WinStreakEndStepSO::StepName);
}
