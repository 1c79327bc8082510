#include "events/streaks/season_pass/ui/FestivePassItem.h"

#include "ui_kit/widgets/ResourcesItem.h"

void FestivePassItem::InitReward(const MasterPassPayload*, const RewardPreview& freeRewardPreview,
                                 const RewardPreview& premiumRewardPreview, ClaimCallback onFree,
                                 ClaimCallback onPremium, CardTooltipCallback) {
    StoreClaimCallbacks(freeRewardPreview, premiumRewardPreview, std::move(onFree), std::move(onPremium));
    // No card tooltips on this board, whatever a previous binding held.
    _actionShowToolTipCard = nullptr;
    // Stage 0's cells still take their rewards (a claim flies a copy of the cell), and then wear
    // the skin's pictures.
    if (ResourcesItem* view = freeItem.Get()) {
        view->Set(freeRewardPreview, RewardPlacementId, false, false, 1.f);
        if (stageIndex == 0) view->ForceSetIcon(fixedSpriteFirstFree);
        MasterPassItemHelper::SetResourceItemPosition(*view, freeRewardPreview, true);
    }
    if (ResourcesItem* view = premiumItem.Get()) {
        view->Set(premiumRewardPreview, RewardPlacementId, true, false, 1.f);
        if (stageIndex == 0) view->ForceSetIcon(fixedSpriteFirstPremium);
        MasterPassItemHelper::SetResourceItemPosition(*view, premiumRewardPreview, false);
    }
    _freeRewardPreview = freeRewardPreview.Clone();
    _premiumRewardPreview = premiumRewardPreview.Clone();
}
