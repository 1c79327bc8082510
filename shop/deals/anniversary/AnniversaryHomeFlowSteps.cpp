/*
 * Registers the deal's two home-flow steps, each under a text equal to its class name.
 */
#include "shop/deals/anniversary/AnniversaryHomeFlowSteps.h"

#include "home/flow/HomeFlowSteps.h"
#include "shop/deals/anniversary/Anniversary1Plus2StepSO.h"

void RegisterAnniversaryHomeFlowSteps() {
    HomeFlowSteps::Register<Anniversary1Plus2StepSO>("Anniversary1Plus2StepSO");
    HomeFlowSteps::Register<Anniversary1Plus2EndStepSO>("Anniversary1Plus2EndStepSO");
}
