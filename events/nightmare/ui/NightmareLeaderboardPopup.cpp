#include "events/nightmare/ui/NightmareLeaderboardPopupBase.h"

void NightmareLeaderboardPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    NightmareLeaderboardPopupBase::OnShow(std::move(onCompleted), instant);
}
void NightmareLeaderboardPopup::OnDestroy() {}
void NightmareLeaderboardPopup::OnCreated() {}
void NightmareLeaderboardPopup::OnLateFrame() {}
void NightmareLeaderboardPopup::OnClose() {}
void NightmareLeaderboardPopup::RefreshBanner() {}
void NightmareLeaderboardPopup::OnAdsBannerChanged() {}
void NightmareLeaderboardPopup::OpenNightmareIapFromBanner(std::function<void()>) {}
void NightmareLeaderboardPopup::OnNightmareIapClosed() {}
void NightmareLeaderboardPopup::OnNightmareIapRewardFinished() {}
void NightmareLeaderboardPopup::ReturnFromNightmareIap() {}
void NightmareLeaderboardPopup::SetRootVisible(bool) {}
void NightmareLeaderboardPopup::RegisterTemplates() {}
