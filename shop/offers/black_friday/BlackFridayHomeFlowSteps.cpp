/*
 * Registers the two Black Friday step types with the home flow, each under its own class name.
 */
#include "shop/offers/black_friday/BlackFridayHomeFlowSteps.h"

#include "home/flow/HomeFlowSteps.h"
#include "shop/offers/black_friday/BlackFridaySteps.h"

void RegisterBlackFridayHomeFlowSteps() {
    HomeFlowSteps::Register<BlackFridayDealFollowUpStepSO>("BlackFridayDealFollowUpStepSO");
    HomeFlowSteps::Register<BlackFridayDealStepSO>("BlackFridayDealStepSO");
}
