#include "events/nightmare/ui/NightmareLeaderboardPopupBase.h"

void NightmareLeaderboardPopupBase::Awake() {}
void NightmareLeaderboardPopupBase::Update() {}
void NightmareLeaderboardPopupBase::LateUpdate() {}
void NightmareLeaderboardPopupBase::OnDisable() {}
void NightmareLeaderboardPopupBase::OnShow(std::function<void()> onCompleted, bool instant) {
    FrameBase::OnShow(std::move(onCompleted), instant);
}
void NightmareLeaderboardPopupBase::OnCreated() {}
void NightmareLeaderboardPopupBase::OnLateFrame() {}
void NightmareLeaderboardPopupBase::Refresh() {}
bool NightmareLeaderboardPopupBase::IsAnimating() const { return false; }
void NightmareLeaderboardPopupBase::MarkClosing() { _isClicked = true; }
void NightmareLeaderboardPopupBase::OnInfo() {}
void NightmareLeaderboardPopupBase::OnMilestoneGiftClicked() {}
void NightmareLeaderboardPopupBase::RefreshTimer() {}
void NightmareLeaderboardPopupBase::StartMilestoneProgress() {}
platform::Routine NightmareLeaderboardPopupBase::PlayMilestoneProgress(int32_t, int32_t) { co_return; }
void NightmareLeaderboardPopupBase::RefreshProgress(int32_t) {}
bool NightmareLeaderboardPopupBase::ShowBoardPreview() { return false; }
void NightmareLeaderboardPopupBase::ShowProfilePreview() {}
void NightmareLeaderboardPopupBase::ApplyEntries(bool, const std::vector<DizivUdedaruveLeaderboardEntry>&) {}
bool NightmareLeaderboardPopupBase::IsBoardShowing() const { return false; }
void NightmareLeaderboardPopupBase::SetLoading(bool) {}
void NightmareLeaderboardPopupBase::SetLoadFailed(bool) {}
void NightmareLeaderboardPopupBase::ShowBoard(const std::vector<DizivUdedaruveLeaderboardEntry>&) {}
