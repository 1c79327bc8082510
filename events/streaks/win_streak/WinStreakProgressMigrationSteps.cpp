/*
 * Runs the two stored-payload conversions: each loads the payload, resolves strategy 1 from the
 * configuration, hands both to the matching conversion in WinStreakProgressMigrations and saves
 * only after it reports success. Missing configuration or strategy throws before any save, while
 * having nothing stored is a normal return. Both conversions receive the same ownership test,
 * which asks the player record.
 */
#include "events/streaks/win_streak/WinStreakOct26ProgressMigrationStep.h"
#include "events/streaks/win_streak/WinStreakProgressMigrations.h"
#include "events/streaks/win_streak/WinStreakService.h"
#include "events/streaks/win_streak/WinStreakU87ProgressMigrationStep.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Exceptions.h"
#include "player_data/record/GameData.h"

namespace {

bool OwnedForGood(const std::string& rewardId) {
    const GameData* record = GameData::Instance();
    // Without a player record nothing counts as owned, so ownership must then be proven by the
    // payload's own lists.
    return record && record->IsUnReClaimableReward(rewardId);
}

}  // namespace

bool WinStreakU87ProgressMigrationStep::IsPermanentRewardClaimed(const std::string& rewardId) {
    return OwnedForGood(rewardId);
}

bool WinStreakOct26ProgressMigrationStep::IsPermanentRewardClaimed(const std::string& rewardId) {
    return OwnedForGood(rewardId);
}

void WinStreakU87ProgressMigrationStep::Migrate() {
    WinStreakService::PayloadPtr payload = WinStreakService::FindPayLoad();
    if (!payload) return;
    const WinStreakConfig* config = WinStreakConfig::Load();
    if (!config)
        throw platform::InvalidOperationException(
            "WinStreak U87 migration could not load Resources/WinStreak/WinStreakConfig.");
    const WinStreakStrategySO* target = config->GetStrategyById(1);
    if (!target) throw platform::InvalidOperationException("WinStreak U87 migration could not resolve the normal strategy.");
    // Not on the legacy table: done, nothing to convert.
    if (target->MaxStreak() >= 1 && (payload->strategyId != target->Id() ||
                                     WinStreakU87ProgressMigration::IsAlreadyOnTargetTable(*payload, *target))) {
        // A target whose maximum streak is below 1 does not take this exit; TryMigrate refuses it
        // and the step throws instead of finishing quietly.
        platform::Debug::Log("[WinStreakService] U87 migration skipped: the payload is not on the legacy table.");
        return;
    }
    if (!WinStreakU87ProgressMigration::TryMigrate(payload.get(), target, &IsPermanentRewardClaimed))
        throw platform::InvalidOperationException(
            "WinStreak U87 migration rejected the persisted payload or target strategy.");
    WinStreakService::SavePayLoad(payload);
}

void WinStreakOct26ProgressMigrationStep::Migrate() {
    WinStreakService::PayloadPtr payload = WinStreakService::FindPayLoad();
    // A pending-end copy can outlive the live payload, so the step stops only when both are
    // absent.
    if (!payload && !WinStreakService::HasPersistedPendingEndPayload()) return;
    const WinStreakConfig* config = WinStreakConfig::Load();
    if (!config)
        throw platform::InvalidOperationException(
            "WinStreak Oct/26 migration could not load Resources/WinStreak/WinStreakConfig.");
    const WinStreakStrategySO* target = config->GetStrategyById(1);
    if (!target)
        throw platform::InvalidOperationException("WinStreak Oct/26 migration could not resolve the normal strategy.");
    // False here means the payload is not eligible, for example on another strategy; it is left
    // unsaved and the pending-end copy still gets its turn.
    if (payload && WinStreakOct26ProgressMigration::TryMigrate(payload.get(), target, &IsPermanentRewardClaimed))
        WinStreakService::SavePayLoad(payload);
    WinStreakService::TryMigratePendingEndPayload([target](WinStreakPayLoad& copy) {
        return WinStreakOct26ProgressMigration::TryMigrate(&copy, target, &IsPermanentRewardClaimed);
    });
}
