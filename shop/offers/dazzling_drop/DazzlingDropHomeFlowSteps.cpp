/*
 * Registers the Drop's step type with the home flow under its class name.
 */
#include "shop/offers/dazzling_drop/DazzlingDropHomeFlowSteps.h"

#include "home/flow/HomeFlowSteps.h"
#include "shop/offers/dazzling_drop/DazzlingDropStepSO.h"

void RegisterDazzlingDropHomeFlowSteps() {
    HomeFlowSteps::Register<DazzlingDropStepSO>("DazzlingDropStepSO");
}
