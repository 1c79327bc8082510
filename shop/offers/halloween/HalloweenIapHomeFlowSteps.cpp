/*
 * Ties the Halloween step type to its name in the home-flow registry.
 */
#include "shop/offers/halloween/HalloweenIapHomeFlowSteps.h"

#include "home/flow/HomeFlowSteps.h"
#include "shop/offers/halloween/HalloweenIAPStepSO.h"

void RegisterHalloweenIapHomeFlowSteps() { HomeFlowSteps::Register<HalloweenIAPStepSO>("HalloweenIAPStepSO"); }
