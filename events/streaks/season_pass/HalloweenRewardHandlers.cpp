/*
 * Routes candy rewards to the Halloween service through a shared hook, which is empty again after
 * unregistering; a later registration replaces the earlier one.
 */
#include "events/streaks/season_pass/HalloweenRewardHandlers.h"

#include "events/streaks/season_pass/HalloweenService.h"
#include "level_flow/rewards/RewardEventRouting.h"

void RegisterHalloweenRewardHandlers() {
    RewardEventRouting::Hooks().addCandies = [](int32_t amount, const std::string& placement) {
        HalloweenService::AddCandies(amount, placement);
    };
}

void UnregisterHalloweenRewardHandlers() {
    RewardEventRouting::Hooks().addCandies = nullptr;
}
