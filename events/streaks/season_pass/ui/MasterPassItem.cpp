// Placeholder bodies so that every branch links while the stage rows are built.
#include "events/streaks/season_pass/ui/MasterPassItem.h"

MasterPassRewardClickFeedback MasterPassRewardClickFeedbackPolicy::Resolve(bool, bool, TokenItem::ItemStatus, bool,
                                                                           bool, bool, int32_t) {
    return MasterPassRewardClickFeedback::None;
}
MasterPassBonusBankFeedback MasterPassBonusBankFeedbackPolicy::Resolve(bool, int32_t, int32_t) {
    return MasterPassBonusBankFeedback::ActivatePass;
}
void MasterPassItemHelper::SetResourceItemPosition(ResourcesItem&, const RewardPreview&, bool) {}
bool MasterPassItemHelper::IsOnlyCardPack(const std::vector<Reward>&) { return false; }
void MasterPassItem::RegisterTemplates() {}
void MasterPassItem::Awake() {}
void MasterPassItem::OnDestroy() {}
void MasterPassItem::InitReward(const MasterPassPayload*, const RewardPreview& free, const RewardPreview& premium,
                                ClaimCallback, ClaimCallback, CardTooltipCallback) {
    _freeRewardPreview = free;
    _premiumRewardPreview = premium;
}
void MasterPassItem::SetStatus(const MasterPassPayload*, TokenItem::ItemStatus free, TokenItem::ItemStatus premium,
                               bool, bool, bool) {
    freeItemStatus = free;
    premiumItemStatus = premium;
}
void MasterPassItem::PlayAnimationBackgroundOut(std::function<void()> onComplete) {
    if (onComplete) onComplete();
}
void MasterPassItem::PlayAnimationBackgroundIn(std::function<void()> onComplete) {
    if (onComplete) onComplete();
}
void MasterPassItem::SetIndex(int32_t index, bool) { stageIndex = index; }
void MasterPassItem::RefreshStageZeroPremiumPanels(const MasterPassPayload*) {}
void MasterPassItem::ForceActiveHighlightOfIndex(float) {}
void MasterPassItem::ForcePlayAnimationUnlock() {}
platform::Vector3 MasterPassItem::FreeClaimButtonPosition() const { return {}; }
platform::Vector3 MasterPassItem::PremiumClaimButtonPosition() const { return {}; }
void MasterPassItem::ClickFreeItem() {}
bool MasterPassItem::IsOnlyRewardCardPack(const RewardPreview&) { return false; }
std::string MasterPassItem::GetRewardClickFeedbackText(MasterPassRewardClickFeedback) { return {}; }
float MasterPassItem::GetRewardClickFeedbackWidth(MasterPassRewardClickFeedback, bool, bool) const {
    return DefaultPassItemTooltipWidth;
}
