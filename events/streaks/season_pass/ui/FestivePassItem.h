#pragma once
// The Festive skin's stage row: both rewards shown at full scale (the free one at its template
// size, the premium one at its picture's), and at stage 0 a picture of the skin's own on each side
// in place of the reward icons. The Festive board shows no card-pack tooltips, so the row keeps no
// card tooltip callback, and it has no stage-zero panels.
#include <string>

#include "events/streaks/season_pass/ui/MasterPassItem.h"

class FestivePassItem : public MasterPassItem {
  public:
    std::string fixedSpriteFirstFree;

    void InitReward(const MasterPassPayload* mpl, const RewardPreview& freeRewardPreview,
                    const RewardPreview& premiumRewardPreview, ClaimCallback onFreeClaimed,
                    ClaimCallback onPremiumClaimed, CardTooltipCallback actionShowToolTipCard) override;
};
