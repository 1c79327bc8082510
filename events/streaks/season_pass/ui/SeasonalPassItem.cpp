/*
 * Fills the row through the base class first and then applies the stage-zero premium pictures on
 * top of that result.
 */
#include "events/streaks/season_pass/ui/SeasonalPassItem.h"

#include "platform/engine/GameObject.h"

void SeasonalPassItem::InitReward(const MasterPassPayload* mpl, const RewardPreview& freeRewardPreview,
                                  const RewardPreview& premiumRewardPreview, ClaimCallback onFree,
                                  ClaimCallback onPremium, CardTooltipCallback actionShowToolTipCard) {
    MasterPassItem::InitReward(mpl, freeRewardPreview, premiumRewardPreview, std::move(onFree), std::move(onPremium),
                               std::move(actionShowToolTipCard));
    // Each picture is passed as a plain pointer, the normal one before the card-album one.
    ShowStageZeroPremiumItems(mpl, stageZeroPremiumItem.Get(), stageZeroPremiumItemCA.Get());
}
