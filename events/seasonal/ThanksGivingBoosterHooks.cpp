/*
 * Forwards the amount of each booster use to the Thanksgiving service through a single slot;
 * registering replaces any handler already there.
 */
#include "events/seasonal/ThanksGivingBoosterHooks.h"

#include "events/seasonal/ThanksGivingService.h"
#include "level_flow/boosters/BoosterManager.h"

void RegisterThanksGivingBoosterHooks() {
    BoosterManager::onBoosterUsed = [](int32_t amount) { ThanksGivingService::OnUseBooster(amount); };
}

void UnregisterThanksGivingBoosterHooks() {
    BoosterManager::onBoosterUsed = nullptr;
}
