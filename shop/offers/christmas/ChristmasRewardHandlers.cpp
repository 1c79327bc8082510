/*
 * Lets reward routing ask ChristmasIapService whether the mini-game may be shown, through a hook
 * that unregistering sets back to null.
 */
#include "shop/offers/christmas/ChristmasRewardHandlers.h"

#include "level_flow/rewards/RewardEventRouting.h"
#include "shop/offers/christmas/ChristmasIapService.h"

void RegisterChristmasRewardHandlers() {
    RewardEventRouting::Hooks().canShowChristmasMinigame = [] { return ChristmasIapService::CanShowChristmasMinigame(); };
}

void UnregisterChristmasRewardHandlers() {
    RewardEventRouting::Hooks().canShowChristmasMinigame = nullptr;
}
