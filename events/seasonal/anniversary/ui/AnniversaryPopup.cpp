// Placeholder bodies until the board popup lands: no template is registered, so it never opens.
#include "events/seasonal/anniversary/ui/AnniversaryPopup.h"

#include <utility>

void AnniversaryPopup::RegisterTemplates() {}
void AnniversaryPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    FrameBase::OnShow(std::move(onCompleted), instant);
}
void AnniversaryPopup::Hide(std::function<void()> onCompleted, bool instant, bool holdCallback) {
    FrameBase::Hide(std::move(onCompleted), instant, holdCallback);
}
void AnniversaryPopup::OnBlockHit(int32_t) {}
void AnniversaryPopup::OnOpenStageReward(int32_t) {}
void AnniversaryPopup::SetInteractionBlocked(bool) {}
void AnniversaryPopup::RefreshTokens() {}
void AnniversaryPopup::RefreshTimerState() {}
