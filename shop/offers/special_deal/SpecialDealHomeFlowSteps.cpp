/*
 * Registers the special deal's home-flow step type under the name "SpecialDealStepSO".
 */
#include "shop/offers/special_deal/SpecialDealHomeFlowSteps.h"

#include "home/flow/HomeFlowSteps.h"
#include "shop/offers/special_deal/SpecialDealStepSO.h"

void RegisterSpecialDealHomeFlowSteps() {
    HomeFlowSteps::Register<SpecialDealStepSO>("SpecialDealStepSO");
}
