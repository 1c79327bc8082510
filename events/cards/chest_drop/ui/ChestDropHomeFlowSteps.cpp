/*
 * Ties the ChestDropStepSO type to its StepName in the home flow's registry.
 */
#include "events/cards/chest_drop/ui/ChestDropHomeFlowSteps.h"

#include "events/cards/chest_drop/ui/ChestDropStepSO.h"
#include "home/flow/HomeFlowSteps.h"

void RegisterChestDropHomeFlowSteps() { HomeFlowSteps::Register<ChestDropStepSO>(ChestDropStepSO::StepName); }
