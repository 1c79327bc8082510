/*
 * Registers the level kit's step with the home flow under the name "HardLevelKitSO".
 */
#include "shop/offers/level_kits/LevelKitsHomeFlowSteps.h"

#include "home/flow/HomeFlowSteps.h"
#include "shop/offers/level_kits/HardLevelKitSO.h"

void RegisterLevelKitsHomeFlowSteps() {
    HomeFlowSteps::Register<HardLevelKitSO>("HardLevelKitSO");
}
