/*
 * Ties each umbrella step class to a string key equal to its class name, hand-out step first.
 */
#include "events/seasonal/umbrella/UmbrellaHomeFlowSteps.h"

#include "events/seasonal/umbrella/UmbrellaEndStepSO.h"
#include "events/seasonal/umbrella/UmbrellaStepSO.h"
#include "home/flow/HomeFlowSteps.h"

void RegisterUmbrellaHomeFlowSteps() {
    HomeFlowSteps::Register<UmbrellaEndStepSO>("UmbrellaEndStepSO");
    HomeFlowSteps::Register<UmbrellaStepSO>("UmbrellaStepSO");
}
