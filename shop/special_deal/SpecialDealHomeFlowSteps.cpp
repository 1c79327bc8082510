/*
 * Registers the deal's step type with the home flow under its name.
 */
#include "shop/special_deal/SpecialDealHomeFlowSteps.h"

#include "home/flow/HomeFlowSteps.h"
#include "shop/special_deal/SpecialDealStepSO.h"

void RegisterSpecialDealHomeFlowSteps() {
    HomeFlowSteps::Register<SpecialDealStepSO>("SpecialDealStepSO");
}
