/*
 * Registers the purchase bonus's step type with the home flow under its name.
 */
#include "shop/deals/purchase_bonus/PurchaseBonusHomeFlowSteps.h"

#include "home/flow/HomeFlowSteps.h"
#include "shop/deals/purchase_bonus/PurchaseBonusStepSO.h"

void RegisterPurchaseBonusHomeFlowSteps() {
    HomeFlowSteps::Register<PurchaseBonusStepSO>("PurchaseBonusStepSO");
}
