// Placeholder bodies, replaced by the widgets' owner.
#include "events/seasonal/umbrella/ui/UmbrellaWidgets.h"

float UmbrellaMissionUI::FillAmount(int32_t, int32_t) { return 0.f; }
int32_t UmbrellaMissionUI::ShownCount(float) { return 0; }
void UmbrellaMissionUI::Init(int32_t, int32_t, const UmbrellaMissionDefinition*, const UmbrellaMissionTarget*) {}
void UmbrellaMissionUI::Refresh() {}
void UmbrellaMissionUI::PlayShowAnim(float) {}
void UmbrellaMissionUI::FinishAnim(platform::Transform*, std::function<void()> onCompleted) {
    if (onCompleted) onCompleted();
}
void UmbrellaMissionUI::OnClaimClicked() {}
void UmbrellaMissionUI::OnItemClicked() {}
int32_t UmbrellaMissionUI::ShownLook() const { return 0; }
std::string UmbrellaMissionUI::ProgressTextShown() const { return {}; }
void UmbrellaMissionUI::Awake() {}
void UmbrellaMissionUI::OnDestroy() {}

void UmbrellaStageRewardUI::SetFillAmount(float, bool, std::function<void()> onComplete) {
    if (onComplete) onComplete();
}
void UmbrellaStageRewardUI::SetAnimation(const std::string& animationName, bool) {
    _currentRewardAnimation = animationName;
}
void UmbrellaStageRewardUI::RefreshRewardSprite() {}
void UmbrellaStageRewardUI::PlayGetTokenParticle() {}
void UmbrellaStageRewardUI::DisableTheProgressBar() {}
void UmbrellaStageRewardUI::OnOpenPopup() {}
void UmbrellaStageRewardUI::OnClosePopup() {}
void UmbrellaStageRewardUI::OnClick() {}
float UmbrellaStageRewardUI::FillShown() const { return 0.f; }
bool UmbrellaStageRewardUI::HasReadyEffect() const { return false; }
void UmbrellaStageRewardUI::Awake() {}
void UmbrellaStageRewardUI::OnDestroy() {}
void UmbrellaWidgetTemplates::RegisterTemplates() {}
