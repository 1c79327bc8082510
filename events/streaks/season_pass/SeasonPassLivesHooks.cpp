/*
 * Connects the hearts code to the season pass through two static callbacks, which unregistering
 * sets back to null. ReconcileWithPass compares the player's hearts and frame with what the pass
 * currently allows and returns whether anything changed; without a player record it returns false.
 */
#include "events/streaks/season_pass/SeasonPassLivesHooks.h"

#include "events/streaks/season_pass/GoldenBenefitReconciliationEventSubscriber.h"
#include "events/streaks/season_pass/MasterPassService.h"
#include "level_flow/lives/GoldenBenefitReconciliationService.h"
#include "level_flow/lives/MoreHeartPopup.h"
#include "platform/time/DateTime.h"
#include "player_data/record/GameData.h"
#include "player_data/record/GoldenBenefitReconciliationPlan.h"

namespace {

bool ReconcileWithPass() {
    GoldenBenefitReconciliationEventSubscriber::EnsureSubscribed();
    GameData* data = GameData::Instance();
    if (!data) return false;

    const MasterPassPayload* payload = MasterPassService::FindPayload();
    const int64_t now = platform::DateTime::UtcNow().ToUnixTimeSeconds();
    const bool blocked = MasterPassService::IsBlockedByTimeCheat();
    // A time cheat block takes golden access away here, while maxLives below is read without
    // regard to the block.
    const bool golden = MasterPassAccessPolicy::HasGoldenAccess(payload, now) && !blocked;
    // The true entitlement: while blocked the bank holds the extra hearts, they are not forfeited.
    const bool maxLives = MasterPassAccessPolicy::HasMaxLivesAccess(payload, now);

    // Must come before the plan: the plan reads the heart count, which this step may change
    // through the record it is given.
    const bool bankChanged = GoldenBenefitReconciliationService::ReconcileHeartTimeCheatBank(*data, maxLives, blocked);
    const auto plan =
        GoldenBenefitReconciliationPlan::Create(data->Heart(), data->CurrentFrame(), maxLives, golden);
    // Kept in its own variable so that the plan is applied even when the bank has already changed;
    // written straight into the || below it would be skipped then.
    const bool applied = data->ApplyGoldenBenefitReconciliation(plan);
    return bankChanged || applied;
}

}  // namespace

void RegisterSeasonPassLivesHooks() {
    GoldenBenefitReconciliationService::reconcileWithPass = ReconcileWithPass;
    MoreHeartPopup::currentPassEventId = [] {
        const MasterPassPayload* payload = MasterPassService::FindPayload();
        return payload ? payload->eventId : 0;
    };
}

void UnregisterSeasonPassLivesHooks() {
    GoldenBenefitReconciliationService::reconcileWithPass = nullptr;
    MoreHeartPopup::currentPassEventId = nullptr;
}
