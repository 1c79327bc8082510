// The home starter's end side: the final board, the end rewards, and the per-visit bookkeeping.
#include "events/nightmare/DizivUdedaruveHomeStarter.h"

#include "home/flow/HomeFlowManager.h"

int32_t DizivUdedaruveHomeStarter::CurrentHomeVisit() {
    return HomeFlowManager::HasInstance() ? HomeFlowManager::Instance()->HomeVisitCount : 0;
}

void DizivUdedaruveHomeStarter::NotifyPlayPressed() {
    ++_playPressCount;
    _endDeferredVisit = CurrentHomeVisit();
}

void DizivUdedaruveHomeStarter::RegisterSceneChange() {
    _sceneChangeVisit = -1;
    _endDeferredVisit = -1;
    _endRunningVisit = -1;
}

DizivUdedaruveHomeStarter::EndWaitGuard DizivUdedaruveHomeStarter::EndWaitGuard::Capture() { return {}; }
platform::Routine DizivUdedaruveHomeStarter::RunEnd() { co_return; }
platform::Routine DizivUdedaruveHomeStarter::RunEndFromClick() { co_return; }
platform::Routine DizivUdedaruveHomeStarter::RunEndOnce() { co_return; }
bool DizivUdedaruveHomeStarter::IsRunningEnd() { return false; }
bool DizivUdedaruveHomeStarter::IsChangingScene() { return false; }
bool DizivUdedaruveHomeStarter::CanAutoRunEnd() { return false; }
bool DizivUdedaruveHomeStarter::IsAutoEndBlockedThisVisit() { return true; }
bool DizivUdedaruveHomeStarter::IsEndDeferredThisVisit() { return false; }
void DizivUdedaruveHomeStarter::OnChangeSceneRequested(const std::string&) {}
std::vector<Reward> DizivUdedaruveHomeStarter::GrantMilestoneRewards(const std::vector<int32_t>*) { return {}; }
void DizivUdedaruveHomeStarter::GrantAndShowMilestoneRewards(const std::vector<int32_t>&) {}
std::vector<Reward> DizivUdedaruveHomeStarter::GetMilestoneRewardsPreview(const std::vector<int32_t>*) { return {}; }
platform::Routine DizivUdedaruveHomeStarter::ShowEndRewardPopup(std::vector<Reward>, BigRewardType, int32_t,
                                                                std::function<void()>) {
    co_return;
}
bool DizivUdedaruveHomeStarter::HasCardPack(const std::vector<Reward>&) { return false; }
void DizivUdedaruveHomeStarter::OpenCardPacksAfterFlow() {}
void DizivUdedaruveHomeStarter::OpenDeferredCardPacks() {}
platform::Routine DizivUdedaruveHomeStarter::WaitRewardPopupDone(PurchaseSuccessPopup*, std::function<bool()>) {
    co_return;
}
void DizivUdedaruveHomeStarter::UnlockFrameRewards(const std::vector<Reward>&, const std::string&) {}
std::vector<CustomItemInfo> DizivUdedaruveHomeStarter::BuildProfileRewardItems(const std::vector<Reward>&) {
    return {};
}
bool DizivUdedaruveHomeStarter::HasLeftHome(const EndWaitGuard&) { return true; }
bool DizivUdedaruveHomeStarter::StopIfLeftHome(const EndWaitGuard&) { return true; }
platform::Routine DizivUdedaruveHomeStarter::WaitEndData(std::function<bool()>, EndWaitGuard) { co_return; }
