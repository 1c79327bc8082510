#include "events/streaks/season_pass/SeasonPassHomeFlowSteps.h"

#include "events/streaks/season_pass/MasterPassEndStepSO.h"
#include "home/flow/HomeFlowSteps.h"

void RegisterSeasonPassHomeFlowSteps() {
    HomeFlowSteps::Register<MasterPassEndStepSO>("MasterPassEndStepSO");
}
