/*
 * Registers the streak deal's step type under its name, so the home flow can refer to it.
 */
#include "shop/offers/same_price_bigger_prize/SamePriceBiggerPrizeHomeFlowSteps.h"

#include "home/flow/HomeFlowSteps.h"
#include "shop/offers/same_price_bigger_prize/SamePriceBiggerPrizeStepSO.h"

void RegisterSamePriceBiggerPrizeHomeFlowSteps() {
    HomeFlowSteps::Register<SamePriceBiggerPrizeStepSO>("SamePriceBiggerPrizeStepSO");
}
