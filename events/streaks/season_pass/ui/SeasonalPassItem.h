#pragma once
// The stage row of the seasonal skins (Halloween, Summer): the main row, with a stage-zero
// premium picture of its own for each reward set (normal and card-album) in place of the premium
// reward at stage 0. The skins differ only in their templates.
#include "events/streaks/season_pass/ui/MasterPassItem.h"

namespace platform {
class GameObject;
}

class SeasonalPassItem : public MasterPassItem {
  public:
    platform::Ref<platform::GameObject> stageZeroPremiumItemCA;
    platform::Ref<platform::GameObject> stageZeroPremiumItem;

    void InitReward(const MasterPassPayload* mpl, const RewardPreview& freeRewardPreview,
                    const RewardPreview& premiumRewardPreview, ClaimCallback onFreeClaimed,
                    ClaimCallback onPremiumClaimed, CardTooltipCallback actionShowToolTipCard) override;
};
