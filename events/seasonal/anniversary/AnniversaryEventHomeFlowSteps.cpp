/*
 * Binds each step class to a string name, which must stay identical to the entry in the flow
 * profile.
 */
#include "events/seasonal/anniversary/AnniversaryEventHomeFlowSteps.h"

#include "events/seasonal/anniversary/AnniversaryEndStepSO.h"
#include "events/seasonal/anniversary/AnniversaryStartStepSO.h"
#include "home/flow/HomeFlowSteps.h"

void RegisterAnniversaryEventHomeFlowSteps() {
    HomeFlowSteps::Register<AnniversaryStartStepSO>("AnniversaryStartStepSO");
    HomeFlowSteps::Register<AnniversaryEndStepSO>("AnniversaryEndStepSO");
}
