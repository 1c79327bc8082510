// Placeholder bodies, replaced by the popup's owner: no template, so pushing it answers none.
#include "events/seasonal/umbrella/ui/UmbrellaPopup.h"

void UmbrellaTutOverlay::Awake() {}
void UmbrellaPopup::RegisterTemplates() {}
void UmbrellaPopup::Awake() { FrameBase::Awake(); }
void UmbrellaPopup::Start() {}
void UmbrellaPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    FrameBase::OnShow(std::move(onCompleted), instant);
}
void UmbrellaPopup::Hide(std::function<void()> onCompleted, bool instant, bool holdCallback) {
    FrameBase::Hide(std::move(onCompleted), instant, holdCallback);
}
void UmbrellaPopup::Init() {}
void UmbrellaPopup::FocusStage(int32_t, bool) {}
void UmbrellaPopup::UpdateState() {}
void UmbrellaPopup::ShowTut() {}
void UmbrellaPopup::OnClickFinalReward() {}
void UmbrellaPopup::OnCloseClicked() {}
void UmbrellaPopup::OnClaimMission(int32_t, int32_t) {}
void UmbrellaPopup::HandleStageClaimClicked(int32_t) {}
void UmbrellaPopup::HandleMissionUpdate(int32_t) {}
void UmbrellaPopup::HandleStageComplete() {}
void UmbrellaPopup::UpdateStageProgressUI(int32_t, bool, std::function<void()> onComplete) {
    if (onComplete) onComplete();
}
bool UmbrellaPopup::IsBlocked() const { return false; }
