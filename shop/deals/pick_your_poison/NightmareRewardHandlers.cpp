/*
 * Ties the boost reward kind to the pack's service: granting it extends the boost, and the earning
 * is reported only after the boost end has moved.
 */
#include "shop/deals/pick_your_poison/NightmareRewardHandlers.h"

#include "level_flow/rewards/RewardTypeHandlers.h"
#include "level_flow/rewards/RewardUtils.h"
#include "platform/time/TimeSpan.h"
#include "shop/deals/pick_your_poison/NightmareIapService.h"

void RegisterNightmareRewardHandlers() {
    // The reward's amount is read as minutes, so an amount of 30 extends the boost by half an
    // hour. ActivateDoubleToken saves the record itself, which leaves the handler nothing to save.
    RewardTypeHandlers().Add(Reward::Type::NightmareDoubleToken,
                             RewardTypeHandler{[](const Reward& reward, const RewardGrant& grant) {
                                                   // Earned only when the boost end moved: a grant
                                                   // without minutes, or at the latest end there
                                                   // is, gave the player nothing.
                                                   if (!NightmareIapService::ActivateDoubleToken(
                                                           platform::TimeSpan::FromMinutes(reward.amount)))
                                                       return false;
                                                   // The same text as
                                                   // NightmareIapTrackingService::DoubleTokenResourceName,
                                                   // so the two must change together.
                                                   RewardUtils::PushEarn("double_token_nightmare", reward.amount,
                                                                         grant.reason, grant.placement);
                                                   return true;
                                               },
                                               {}});
}

void UnregisterNightmareRewardHandlers() {
    RewardTypeHandlers().Remove(Reward::Type::NightmareDoubleToken);
}
