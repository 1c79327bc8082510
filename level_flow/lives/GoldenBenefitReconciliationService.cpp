#include "level_flow/lives/GoldenBenefitReconciliationService.h"

#include "events/streaks/season_pass/GoldenBenefitReconciliationPlan.h"
#include "events/streaks/season_pass/MasterPassService.h"
#include "platform/time/DateTime.h"
#include "player_data/record/GameData.h"
#include "remote_config/Configs.h"

bool GoldenBenefitReconciliationService::ReconcileCurrent() {
    GoldenBenefitReconciliationEventSubscriber::EnsureSubscribed();
    GameData* data = GameData::Instance();
    if (!data) return false;

    const MasterPassPayload* payload = MasterPassService::FindPayload();
    const int64_t now = platform::DateTime::UtcNow().ToUnixTimeSeconds();
    const bool blocked = MasterPassService::IsBlockedByTimeCheat();
    const bool golden = MasterPassAccessPolicy::HasGoldenAccess(payload, now) && !blocked;
    // The true entitlement: while blocked the bank holds the extra hearts, they are not forfeited.
    const bool maxLives = MasterPassAccessPolicy::HasMaxLivesAccess(payload, now);

    const bool bankChanged = ReconcileHeartTimeCheatBank(*data, maxLives, blocked);
    const auto plan =
        GoldenBenefitReconciliationPlan::Create(data->Heart(), data->CurrentFrame(), maxLives, golden);
    const bool applied = data->ApplyGoldenBenefitReconciliation(plan);
    return bankChanged || applied;
}

bool GoldenBenefitReconciliationService::ReconcileHeartTimeCheatBank(GameData& data,
                                                                     bool trulyHasMaxLivesAccess,
                                                                     bool isBlockedByTimeCheat) {
    const int32_t bank = data.HeartTimeCheatBank();
    if (!trulyHasMaxLivesAccess) {
        if (bank < 1) return false;
        data.ForfeitHeartTimeCheatBank();
        return true;
    }
    if (isBlockedByTimeCheat) {
        // Only an empty bank takes hearts: a second run while blocked must not bank again.
        if (bank != 0 || data.Heart() <= Configs::BaseMaxHeart) return false;
        data.BankHeartOverflowForTimeCheat(data.Heart() - Configs::BaseMaxHeart, Configs::BaseMaxHeart);
        return true;
    }
    if (bank < 1) return false;
    data.RestoreHeartFromTimeCheatBank(Configs::SeasonPassMaxHeart);
    return true;
}
