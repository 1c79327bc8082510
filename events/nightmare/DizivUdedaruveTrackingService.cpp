#include "events/nightmare/DizivUdedaruveTrackingService.h"

#include <exception>

#include "platform/engine/Debug.h"

// Placeholder: the event's analytics.
void DizivUdedaruveTrackingService::TrackLevelStart() {}
void DizivUdedaruveTrackingService::TrackLevelProgress(int32_t, int32_t) {}
void DizivUdedaruveTrackingService::TrackLevelExit(int32_t, int32_t) {}
void DizivUdedaruveTrackingService::TrackLevelEnd(int32_t, int32_t, ResultType, LoseType) {}
void DizivUdedaruveTrackingService::TrackStartPopupShown() {}
void DizivUdedaruveTrackingService::OnTokensConfirmed(DizivUdedaruvePayload*, int32_t, int32_t) {}
void DizivUdedaruveTrackingService::TrackLeaderboardOpened() {}
void DizivUdedaruveTrackingService::TrackLeaderboardInspect() {}
void DizivUdedaruveTrackingService::TrackLeaderboardClosed(bool) {}
void DizivUdedaruveTrackingService::TrackRank(const std::vector<DizivUdedaruveLeaderboardEntry>*) {}
bool DizivUdedaruveTrackingService::IsCurrentLiveOps() {
    try {
        const auto payload = DizivUdedaruveService::FindPayload();
        return payload && payload->joined && payload->joinConfirmed && !payload->finishedPopupShown &&
               DizivUdedaruveService::IsActive();
    } catch (const std::exception& e) {
        platform::Debug::LogError(std::string("[DizivUdedaruve] current_liveops: ") + e.what());
        return false;
    }
}
std::string DizivUdedaruveTrackingService::GetMilestoneRewardPlacement(int32_t, int32_t) { return {}; }
std::string DizivUdedaruveTrackingService::GetRankingRewardPlacement(int32_t, int32_t) { return {}; }
int32_t DizivUdedaruveTrackingService::GetMilestoneIndex(int32_t) { return 0; }
NightmareLevelInfo DizivUdedaruveTrackingService::BuildLevelInfo(int32_t) { return {}; }
int32_t DizivUdedaruveTrackingService::GetTrackingLevel(int32_t) { return 0; }
int32_t DizivUdedaruveTrackingService::GetTrackingLoopBy(int32_t, int32_t) { return 0; }
NightmareLevelInfo DizivUdedaruveTrackingService::CurrentLevelInfo() { return {}; }
int32_t DizivUdedaruveTrackingService::CountReachedMilestones(const std::vector<int32_t>&, int32_t) { return 0; }
bool DizivUdedaruveTrackingService::ShouldTrackRank(const DizivUdedaruveLeaderboardEntry&, int32_t) { return false; }
std::vector<DizivUdedaruveTrackingService::ProgressEvent> DizivUdedaruveTrackingService::BuildProgressEvents(
    DizivUdedaruvePayload*, const std::vector<int32_t>&, int32_t, int32_t, const std::vector<int32_t>&) {
    return {};
}
int32_t DizivUdedaruveTrackingService::HoursCeil(platform::DateTime, platform::DateTime) { return 0; }
platform::DateTime DizivUdedaruveTrackingService::TrackingNowUtc() { return DizivUdedaruveService::NowUtc(); }
platform::DateTime DizivUdedaruveTrackingService::GetJoinStartUtc(const DizivUdedaruvePayload*) {
    return TrackingNowUtc();
}
void DizivUdedaruveTrackingService::Log(const std::string&) {}
void DizivUdedaruveTrackingService::Run(const char*, const std::function<void()>&) {}
