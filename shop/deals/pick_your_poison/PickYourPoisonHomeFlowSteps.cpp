/*
 * Makes the pack's automatic popup step known to the home flow under a text name.
 */
#include "shop/deals/pick_your_poison/PickYourPoisonHomeFlowSteps.h"

#include "home/flow/HomeFlowSteps.h"
#include "shop/deals/pick_your_poison/NightmareIapStepSO.h"

void RegisterPickYourPoisonHomeFlowSteps() {
    HomeFlowSteps::Register<NightmareIapStepSO>("NightmareIapStepSO");
}
