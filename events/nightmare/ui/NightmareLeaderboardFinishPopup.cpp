#include "events/nightmare/ui/NightmareLeaderboardPopupBase.h"

void NightmareLeaderboardFinishPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    _claimClicked = false;
    NightmareLeaderboardPopupBase::OnShow(std::move(onCompleted), instant);
}
void NightmareLeaderboardFinishPopup::OnCreated() {}
void NightmareLeaderboardFinishPopup::OnClaim() {}
