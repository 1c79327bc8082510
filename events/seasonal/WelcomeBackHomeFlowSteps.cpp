/*
 * Registers the step type under a text key matching its class name.
 */
#include "events/seasonal/WelcomeBackHomeFlowSteps.h"

#include "events/seasonal/WelcomeBackStepSO.h"
#include "home/flow/HomeFlowSteps.h"

void RegisterWelcomeBackHomeFlowSteps() {
    HomeFlowSteps::Register<WelcomeBackStepSO>("WelcomeBackStepSO");
}
