/*
 * Registers four pass step classes with HomeFlowSteps, each under a string equal to its class
 * name; renaming a class does not change its key, as the strings are written separately.
 */
#include "events/streaks/season_pass/SeasonPassHomeFlowSteps.h"

#include "events/streaks/season_pass/HalloweenFeatureStepSO.h"
#include "events/streaks/season_pass/MasterPassEndStepSO.h"
#include "events/streaks/season_pass/MasterPassStartStepSO.h"
#include "home/flow/HomeFlowSteps.h"

void RegisterSeasonPassHomeFlowSteps() {
    HomeFlowSteps::Register<MasterPassStartStepSO>("MasterPassStartStepSO");
    HomeFlowSteps::Register<MasterPassEndStepSO>("MasterPassEndStepSO");
    HomeFlowSteps::Register<HalloweenFeatureStepSO>("HalloweenFeatureStepSO");
    HomeFlowSteps::Register<HalloweenFeatureEndStepSO>("HalloweenFeatureEndStepSO");
}
