/*
 * Registers the welcome-back step type under a literal name that renaming the class leaves
 * unchanged.
 */
#include "events/seasonal/welcome_back/WelcomeBackHomeFlowSteps.h"

#include "events/seasonal/welcome_back/WelcomeBackStepSO.h"
#include "home/flow/HomeFlowSteps.h"

void RegisterWelcomeBackHomeFlowSteps() {
    HomeFlowSteps::Register<WelcomeBackStepSO>("WelcomeBackStepSO");
}
