/*
 * Fills two slots of the loss screens with calls into ChestDropService; the values are worked out
 * at each call, so they follow the day's progress.
 */
#include "events/cards/chest_drop/ChestDropOutcomeHooks.h"

#include "events/cards/chest_drop/ChestDropService.h"
#include "level_flow/outcome/OutcomeHooks.h"

void RegisterChestDropOutcomeHooks() {
    OutcomeHooks::chestDropWinStreakAtRisk = [] { return ChestDropService::GetWinStreakAtRisk(); };
    OutcomeHooks::chestDropReviveIcon = [] { return ChestDropService::GetCurrentReviveIcon(); };
}

void UnregisterChestDropOutcomeHooks() {
    OutcomeHooks::chestDropWinStreakAtRisk = nullptr;
    OutcomeHooks::chestDropReviveIcon = nullptr;
}
