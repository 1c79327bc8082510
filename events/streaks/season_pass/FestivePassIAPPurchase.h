#pragma once
// The Festive pass's purchases: those of the main pass, and the Santa avatar unlocked and worn.
#include "events/streaks/season_pass/PassIAPPurchase.h"

class FestivePassIAPPurchase : public PassIAPPurchase {
  public:
    void OnPurchasePremiumSuccess(MasterPassPayload* payload, bool usesCardAlbumRewards) override;
    void OnPurchaseUltimateSuccess(MasterPassPayload* payload, bool usesCardAlbumRewards) override;

    // Unlocks the SantaJoy avatar and makes it the worn one. Despite the name no frame is
    // granted: the golden frame comes with the pass entitlement.
    static void AddFrameAndAvatarData();
};
