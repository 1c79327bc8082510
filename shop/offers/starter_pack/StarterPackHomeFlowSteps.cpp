/*
 * Registers the starter pack's home-flow step type under the name "StarterPackIapStepSO".
 */
#include "shop/offers/starter_pack/StarterPackHomeFlowSteps.h"

#include "home/flow/HomeFlowSteps.h"
#include "shop/offers/starter_pack/StarterPackIapStepSO.h"

void RegisterStarterPackHomeFlowSteps() {
    HomeFlowSteps::Register<StarterPackIapStepSO>("StarterPackIapStepSO");
}
