#pragma once
// The main pass's purchases; the summer and Halloween passes buy the same way.
#include "events/streaks/season_pass/PassIAPPurchase.h"

class MasterPassIAPPurchase : public PassIAPPurchase {
  public:
    void OnPurchasePremiumSuccess(MasterPassPayload* payload, bool usesCardAlbumRewards) override;
    void OnPurchaseUltimateSuccess(MasterPassPayload* payload, bool usesCardAlbumRewards) override;
};
