#pragma once
// The Summer skin's stage row: as the Halloween row, with pictures of its own.
#include "events/streaks/season_pass/ui/MasterPassItem.h"

namespace platform {
class GameObject;
}

class SummerPassItem : public MasterPassItem {
  public:
    platform::Ref<platform::GameObject> stageZeroPremiumItemCA;
    platform::Ref<platform::GameObject> stageZeroPremiumItem;

    void InitReward(const MasterPassPayload* mpl, const RewardPreview& freeRewardPreview,
                    const RewardPreview& premiumRewardPreview, ClaimCallback onFreeClaimed,
                    ClaimCallback onPremiumClaimed, CardTooltipCallback actionShowToolTipCard) override;
};
