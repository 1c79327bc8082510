/*
 * Moves hearts between the player's count and a bank as the pass benefit and the block change, and
 * passes the wider settlement on to a callback.
 */
#include "level_flow/lives/GoldenBenefitReconciliationService.h"

#include "player_data/record/GameData.h"
#include "remote_config/Configs.h"

bool GoldenBenefitReconciliationService::ReconcileCurrent() {
    // Calling an empty std::function throws, so an unwired pass is answered here with false.
    return reconcileWithPass ? reconcileWithPass() : false;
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
        // With 8 hearts and a base of 5, 3 go to the bank and 5 stay.
        data.BankHeartOverflowForTimeCheat(data.Heart() - Configs::BaseMaxHeart, Configs::BaseMaxHeart);
        return true;
    }
    if (bank < 1) return false;
    data.RestoreHeartFromTimeCheatBank(Configs::SeasonPassMaxHeart);
    return true;
}
