/*
 * Points two outcome hooks at ChestDropService, so the code calling the hooks needs no knowledge
 * of the service; unregistering empties both again.
 */
#include "events/cards/ChestDropOutcomeHooks.h"

#include "events/cards/ChestDropService.h"
#include "level_flow/outcome/OutcomeHooks.h"

void RegisterChestDropOutcomeHooks() {
    OutcomeHooks::chestDropWinStreakAtRisk = [] { return ChestDropService::GetWinStreakAtRisk(); };
    OutcomeHooks::chestDropReviveIcon = [] { return ChestDropService::GetCurrentReviveIcon(); };
}

void UnregisterChestDropOutcomeHooks() {
    OutcomeHooks::chestDropWinStreakAtRisk = nullptr;
    OutcomeHooks::chestDropReviveIcon = nullptr;
}
