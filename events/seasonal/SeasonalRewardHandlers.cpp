/*
 * Links reward payouts to the seasonal services by a handler in the reward-type table and by four
 * callbacks in a shared hook set. The callbacks hold no state and ask the services at the moment
 * of the call, so registering at boot does not freeze an event's availability.
 */
#include "events/seasonal/SeasonalRewardHandlers.h"

#include "events/seasonal/anniversary/AnniversaryService.h"
#include "events/seasonal/TokenCollectionService.h"
#include "level_flow/rewards/RewardEventRouting.h"
#include "level_flow/rewards/RewardTypeHandlers.h"
#include "platform/time/TimeSpan.h"

void RegisterSeasonalRewardHandlers() {
    RewardTypeHandlers().Add(Reward::Type::DoubleToken,
                             RewardTypeHandler{[](const Reward& reward, const RewardGrant& grant) {
                                                   // The reward's amount is read as minutes: 30 starts
                                                   // a doubler of 30 minutes.
                                                   TokenCollectionService::ActivateDoubleKey(
                                                       platform::TimeSpan::FromMinutes(reward.amount), grant.reason,
                                                       grant.placement);
                                                   return true;
                                               },
                                               {}});
    // Bound by reference, since filling a copy would leave the shared hooks unset.
    RewardEventRouting::Services& hooks = RewardEventRouting::Hooks();
    hooks.isTokenCollectionAvailable = [] { return TokenCollectionService::IsEventAvailable(); };
    hooks.grantTokens = [](int32_t amount, const std::string& placement) {
        TokenCollectionService::GrantTokens(amount, placement);
    };
    hooks.isAnniversaryActive = [] { return AnniversaryService::IsEventActive(); };
    hooks.addPickaxes = [](int32_t amount, const std::string& placement) {
        AnniversaryService::AddPickaxes(amount, placement);
    };
}

void UnregisterSeasonalRewardHandlers() {
    RewardTypeHandlers().Remove(Reward::Type::DoubleToken);
    // Cleared hooks are empty, so code that uses them afterwards must test them before calling.
    RewardEventRouting::Services& hooks = RewardEventRouting::Hooks();
    hooks.isTokenCollectionAvailable = nullptr;
    hooks.grantTokens = nullptr;
    hooks.isAnniversaryActive = nullptr;
    hooks.addPickaxes = nullptr;
}
