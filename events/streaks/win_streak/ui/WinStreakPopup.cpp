// Placeholder bodies: the shell of the board is being written; nothing opens the board yet.
#include "events/streaks/win_streak/ui/WinStreakPopup.h"

void WinStreakPopup::Awake() {}
void WinStreakPopup::OnEnable() {}
void WinStreakPopup::OnDestroy() {}
void WinStreakPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    FrameBase::OnShow(std::move(onCompleted), instant);
}
void WinStreakPopup::OnClickClose() {}
void WinStreakPopup::OnClickStartPlay() {}
void WinStreakPopup::OnClickInfo() {}
void WinStreakPopup::SetProgressionInputLock(bool locked) { _isProgressionAnimating = locked; }
platform::Tween WinStreakPopup::ScrollTo(int, float, std::optional<platform::Ease>) { return {}; }
platform::Tween WinStreakPopup::ScrollTo(platform::Vector3, float) { return {}; }
void WinStreakPopup::ScrollToInstant(platform::Vector3) {}
platform::Vector3 WinStreakPopup::GetFishPreferPosition() const { return {0, 0, 0}; }
void WinStreakPopup::UpdateScrollFollowFish() {}
void WinStreakPopup::UpdateScrollFromGlobalProgress(float) {}
platform::Routine WinStreakPopup::RunTutorialFlow() { co_return; }
platform::Routine WinStreakPopup::OnClaimed(WinStreakStar*) { co_return; }
void WinStreakPopup::InitStars() {}
void WinStreakPopup::PresetOpening() {}
void WinStreakPopup::OnShowCompleted() {}
platform::Tween WinStreakPopup::ScrollContentBy(float, float, platform::Ease) { return {}; }
platform::RectTransform* WinStreakPopup::ContentRect() const { return nullptr; }
platform::RectTransform* WinStreakPopup::ViewportRect() const { return nullptr; }
void WinStreakPopup::PauseFlowOnStartStep() {}
void WinStreakPopup::ResumeFlowOnStartStep() {}
