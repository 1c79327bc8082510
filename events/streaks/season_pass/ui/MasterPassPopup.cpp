// Placeholder bodies so that every branch links while the board is built.
#include "events/streaks/season_pass/ui/MasterPassPopup.h"

#include "events/cards/CardConfig.h"
#include "platform/engine/GameObject.h"

void MasterPassPopup::RegisterTemplates() {}
void MasterPassPopup::Awake() {}
void MasterPassPopup::OnEnable() {}
void MasterPassPopup::OnDisable() {}
void MasterPassPopup::OnDestroy() {}
BigRewardType MasterPassPopup::RewardPopupType() const { return BigRewardType::MasterPass; }
std::string MasterPassPopup::RewardPlacement() const { return "master_pass"; }
std::string MasterPassPopup::ResourceEarnPlacement(int32_t, PassProgressType) const { return RewardPlacement(); }
void MasterPassPopup::InitTokenItem() {}
void MasterPassPopup::ClaimReward(ResourcesItem*, const RewardPreview&, int32_t, PassProgressType) {}
void MasterPassPopup::RefreshBankObjectUI(const MasterPassPayload*) {}
void MasterPassPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    FrameBase::OnShow(std::move(onCompleted), instant);
}
void MasterPassPopup::Refresh() { OnShow(nullptr, false); }
void MasterPassPopup::RefreshUI(float, bool) {}
void MasterPassPopup::JumpToLast() {}
void MasterPassPopup::JumpToCurrentIndex(float) {}
bool MasterPassPopup::IsPlayingCollectAnimation() const {
    return blockInputObject && blockInputObject->activeSelf();
}
CardConfig* MasterPassPopup::GetCardConfig() const { return cardConfig; }
void MasterPassPopup::RefreshItems(int32_t, bool) {}
void MasterPassPopup::RefreshHeader(int32_t, int32_t) {}
void MasterPassPopup::RefreshActivateButton() {}
void MasterPassPopup::RefreshBank() {}
void MasterPassPopup::ScrollToIndex(int32_t, float, platform::Ease, std::function<void()> onComplete) {
    if (onComplete) onComplete();
}
void MasterPassPopup::StopScroll() {}
void MasterPassPopup::ShowCloseButton(bool) {}
void MasterPassPopup::HideCloseButton() {}
void MasterPassPopup::SetBlockInput(bool) {}
void MasterPassPopup::OnClickClose() {}
void MasterPassPopup::OnClickInfo() {}
void MasterPassPopup::OnClickActive() {}
void MasterPassPopup::OnClickBank() {}

void FestivePassPopup::ClaimReward(ResourcesItem*, const RewardPreview&, int32_t, PassProgressType) {}

BigRewardType HalloweenPassPopup::RewardPopupType() const { return BigRewardType::HalloweenPass; }
std::string HalloweenPassPopup::RewardPlacement() const { return "halloween_pass"; }
std::string HalloweenPassPopup::ResourceEarnPlacement(int32_t, PassProgressType) const { return RewardPlacement(); }
void HalloweenPassPopup::InitTokenItem() { MasterPassPopup::InitTokenItem(); }

BigRewardType SummerPassPopup::RewardPopupType() const { return BigRewardType::SummerPass; }
std::string SummerPassPopup::RewardPlacement() const { return "summer_pass"; }
std::string SummerPassPopup::ResourceEarnPlacement(int32_t, PassProgressType) const { return RewardPlacement(); }
