/*
 * Sends each successful purchase on to the matching shared routine, premium or ultimate, with
 * nullptr as the last argument.
 */
#include "events/streaks/season_pass/MasterPassIAPPurchase.h"

void MasterPassIAPPurchase::OnPurchasePremiumSuccess(MasterPassPayload* payload, bool usesCardAlbumRewards) {
    RunPremium(payload, usesCardAlbumRewards, nullptr);
}

void MasterPassIAPPurchase::OnPurchaseUltimateSuccess(MasterPassPayload* payload, bool usesCardAlbumRewards) {
    RunUltimate(payload, usesCardAlbumRewards, nullptr);
}
