/*
 * Makes both rotation steps known to the home flow by registering each under its own class name.
 */
#include "shop/offers/rotation/RotationHomeFlowSteps.h"

#include "home/flow/HomeFlowSteps.h"
#include "shop/offers/rotation/RotationIAPRandomStepSO.h"

void RegisterRotationHomeFlowSteps() {
    HomeFlowSteps::Register<RotationOddIAPRandomStepSO>("RotationOddIAPRandomStepSO");
    HomeFlowSteps::Register<RotationEvenIAPRandomStepSO>("RotationEvenIAPRandomStepSO");
}
