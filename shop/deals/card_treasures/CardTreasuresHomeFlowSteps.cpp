/*
 * Registers the card-treasures popup step with the home flow under its class name.
 */
#include "shop/deals/card_treasures/CardTreasuresHomeFlowSteps.h"

#include "home/flow/HomeFlowSteps.h"
#include "shop/deals/card_treasures/BirthdayIap2StepSO.h"

void RegisterCardTreasuresHomeFlowSteps() {
    HomeFlowSteps::Register<BirthdayIap2StepSO>("BirthdayIap2StepSO");
}
