#include "level_flow/rewards/RewardEventRouting.h"

#include "events/seasonal/AnniversaryService.h"
#include "events/seasonal/TokenCollectionService.h"
#include "events/streaks/season_pass/HalloweenService.h"
#include "shop/offers/christmas/ChristmasIapService.h"

bool RewardEventRouting::IsTokenCollectionAvailable() {
    return TokenCollectionService::IsEventAvailable();
}

void RewardEventRouting::GrantTokens(int32_t amount, const std::string& placement) {
    TokenCollectionService::GrantTokens(amount, placement);
}

void RewardEventRouting::AddCandies(int32_t amount, const std::string& placement) {
    HalloweenService::AddCandies(amount, placement);
}

bool RewardEventRouting::CanShowChristmasMinigame() {
    return ChristmasIapService::CanShowChristmasMinigame();
}

bool RewardEventRouting::IsAnniversaryActive() {
    return AnniversaryService::IsEventActive();
}

void RewardEventRouting::AddPickaxes(int32_t amount, const std::string& placement) {
    AnniversaryService::AddPickaxes(amount, placement);
}

RewardEventRouting& RewardEventRouting::Current() {
    static RewardEventRouting services;
    return installed_ ? *installed_ : services;
}
