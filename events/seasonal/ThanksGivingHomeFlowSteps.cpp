/*
 * Ties three Thanksgiving step types to their own StepName in HomeFlowSteps, so a type and its
 * registered name cannot drift apart.
 */
#include "events/seasonal/ThanksGivingHomeFlowSteps.h"

#include "events/seasonal/ThanksGivingStepSO.h"
#include "home/flow/HomeFlowSteps.h"

void RegisterThanksGivingHomeFlowSteps() {
    HomeFlowSteps::Register<ThanksGivingEndStepSO>(ThanksGivingEndStepSO::StepName);
    HomeFlowSteps::Register<ThanksGivingFinalRewardStepSO>(ThanksGivingFinalRewardStepSO::StepName);
    HomeFlowSteps::Register<ThanksGivingStepSO>(ThanksGivingStepSO::StepName);
}
