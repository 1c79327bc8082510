/*
 * Forwards each event question or grant to a hook that a feature fills in, so reward code needs no
 * link to the event services. An empty hook answers false or does nothing, because calling an
 * empty std::function would throw. Current picks the installed source, or else one shared default
 * that reads the same Hooks on each call, so hooks filled later still count.
 */
#include "level_flow/rewards/RewardEventRouting.h"

RewardEventRouting::Services& RewardEventRouting::Hooks() {
    static Services services;
    return services;
}

bool RewardEventRouting::IsTokenCollectionAvailable() {
    const Services& hooks = Hooks();
    return hooks.isTokenCollectionAvailable && hooks.isTokenCollectionAvailable();
}

void RewardEventRouting::GrantTokens(int32_t amount, const std::string& placement) {
    if (const Services& hooks = Hooks(); hooks.grantTokens) hooks.grantTokens(amount, placement);
}

void RewardEventRouting::AddCandies(int32_t amount, const std::string& placement) {
    if (const Services& hooks = Hooks(); hooks.addCandies) hooks.addCandies(amount, placement);
}

bool RewardEventRouting::CanShowChristmasMinigame() {
    const Services& hooks = Hooks();
    return hooks.canShowChristmasMinigame && hooks.canShowChristmasMinigame();
}

bool RewardEventRouting::IsAnniversaryActive() {
    const Services& hooks = Hooks();
    return hooks.isAnniversaryActive && hooks.isAnniversaryActive();
}

void RewardEventRouting::AddPickaxes(int32_t amount, const std::string& placement) {
    if (const Services& hooks = Hooks(); hooks.addPickaxes) hooks.addPickaxes(amount, placement);
}

RewardEventRouting& RewardEventRouting::Current() {
    static RewardEventRouting services;
    return installed_ ? *installed_ : services;
}
