// The final board of the end flow: Claim only (allowed while the board animates), the finished
// text in the timer and a milestone bar that stands still.
#include <utility>

#include "events/nightmare/ui/NightmareLeaderboardPopupBase.h"
#include "ui_kit/kit/KitButton.h"

void NightmareLeaderboardFinishPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    _claimClicked = false;
    NightmareLeaderboardPopupBase::OnShow(std::move(onCompleted), instant);
}

void NightmareLeaderboardFinishPopup::OnCreated() {
    NightmareLeaderboardPopupBase::OnCreated();
    if (btnClaim) btnClaim->OnClicked.Add(this, &NightmareLeaderboardFinishPopup::OnClaim);
}

void NightmareLeaderboardFinishPopup::OnClaim() {
    if (IsClosing()) return;
    MarkClosing();
    _claimClicked = true;
    Hide(nullptr, false);
}
