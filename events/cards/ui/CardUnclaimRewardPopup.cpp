#include "events/cards/ui/CardUnclaimRewardPopup.h"

#include <utility>

#include "events/cards/CardConfig.h"
#include "ui_kit/kit/KitButton.h"

// Stub bodies: the leftovers' presentation comes in the next commit.
void CardUnclaimRewardPopup::RegisterTemplate() {}
bool CardUnclaimRewardPopup::IsGrandBadge(BadgeType type) {
    return type == BadgeType::CAGrand || type == BadgeType::HobbyGrand || type == BadgeType::FallGrand;
}
void CardUnclaimRewardPopup::Init(std::function<void()> closeAction) {
    _closeAction = std::move(closeAction);
    _state = StateReward;
    _isAnim = false;
}
void CardUnclaimRewardPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    FrameBase::OnShow(std::move(onCompleted), instant);
}
void CardUnclaimRewardPopup::OnClickContinue() {
    if (_isAnim || _state != StateReward) return;
    HideAndClose();
}
void CardUnclaimRewardPopup::Awake() {
    hookContinue_.Bind(btnContinue.Get(), this, &CardUnclaimRewardPopup::OnClickContinue);
}
void CardUnclaimRewardPopup::OnDestroy() { hookContinue_.Unbind(); }
void CardUnclaimRewardPopup::OnDisable() {}
CardConfigSO* CardUnclaimRewardPopup::Config() const { return cardConfig ? cardConfig : CardConfig::Config(); }
void CardUnclaimRewardPopup::KillTweens() {}
void CardUnclaimRewardPopup::RunStarExchange() {}
void CardUnclaimRewardPopup::RunRewardStep() {}
void CardUnclaimRewardPopup::HideAndClose() {
    _state = StateClosing;
    Hide(std::exchange(_closeAction, nullptr));
}
