// Placeholder bodies, replaced by the umbrella service's owner: the event is never active, no
// session is stored and nothing is counted or claimed.
#include "events/seasonal/umbrella/UmbrellaService.h"

#include <string>

#include "events/EventService.h"
#include "events/seasonal/umbrella/UmbrellaTimeProvider.h"

const UmbrellaMissionTarget* UmbrellaStageConfig::GetTarget(int32_t) const { return nullptr; }
UmbrellaConfigSO* UmbrellaConfigSO::Instance() { return nullptr; }
void UmbrellaConfigSO::EnsureRegistered() {}
const UmbrellaStageConfig* UmbrellaConfigSO::GetStage(int32_t) const { return nullptr; }
const UmbrellaMissionDefinition* UmbrellaConfigSO::GetMissionDefinition(int32_t) const { return nullptr; }

MissionProgressData MissionProgressData::CreateNew(int32_t missionId) {
    MissionProgressData data;
    data.missionId = missionId;
    data.claimedStages.emplace();
    return data;
}
bool MissionProgressData::HasClaimedStage(int32_t) const { return false; }
UmbrellaPayload UmbrellaPayload::CreateNew() {
    UmbrellaPayload payload;
    payload.claimedStageRewards.emplace();
    return payload;
}
MissionProgressData& UmbrellaPayload::GetProgress(int32_t missionId) {
    progresses.push_back(MissionProgressData::CreateNew(missionId));
    return progresses.back();
}
void UmbrellaPayload::ResetStage(const UmbrellaStageConfig*) {}
bool UmbrellaPayload::IsAllSubMissionsClaimed(const std::vector<UmbrellaMissionTarget>*) const { return false; }
bool UmbrellaPayload::HasClaimedStageReward(int32_t) const { return false; }

bool UmbrellaTimeProvider::IsTimeInvalid() { return false; }
void UmbrellaTimeProvider::RefreshTimeState() {}
platform::DateTime UmbrellaTimeProvider::Now() { return platform::DateTime::Now(); }
int64_t UmbrellaTimeProvider::ToUnixSeconds(platform::DateTime) { return 0; }
bool UmbrellaTimeProvider::IsBypassingTimeCheat() { return false; }
void UmbrellaTimeProvider::SetBypassTimeCheat(bool) {}
void UmbrellaTimeProvider::PersistValidNow(int64_t) {}

std::string UmbrellaService::StagePlacement(int32_t stageIndex) {
    return "party_duties_stage_" + std::to_string(stageIndex + 1);
}
bool UmbrellaService::IsEnable() { return EventService::IsUmbrellaEnable(); }
bool UmbrellaService::IsActive() { return false; }
bool UmbrellaService::CanOpen() { return false; }
bool UmbrellaService::IsBlockedByTimeCheat() { return false; }
std::shared_ptr<UmbrellaPayload> UmbrellaService::GetPayLoad() { return nullptr; }
bool UmbrellaService::HasPayload() { return false; }
void UmbrellaService::SavePayload() {}
void UmbrellaService::InitPayload() {}
const UmbrellaStageConfig* UmbrellaService::GetCurrentStage() { return nullptr; }
bool UmbrellaService::IsMissionCompleted(int32_t, int32_t) { return false; }
bool UmbrellaService::IsMissionClaimable(int32_t, int32_t) { return false; }
bool UmbrellaService::ClaimMission(int32_t, int32_t) { return false; }
bool UmbrellaService::IsMissionCompleted(int32_t) { return false; }
bool UmbrellaService::IsMissionClaimable(int32_t) { return false; }
bool UmbrellaService::ClaimMission(int32_t) { return false; }
float UmbrellaService::GetStageProgressFillAmount(int32_t) { return 0.f; }
int32_t UmbrellaService::GetClaimedMissionsCount(int32_t) { return 0; }
bool UmbrellaService::CheckAnyMissionClaimableInCurrentStage() { return false; }
bool UmbrellaService::IsStageRewardClaimable(int32_t) { return false; }
bool UmbrellaService::CheckAnyStageRewardClaimable() { return false; }
bool UmbrellaService::IsAllStageCompleted() { return false; }
void UmbrellaService::FinishStage() {}
void UmbrellaService::ClaimFinalReward() {}
std::unique_ptr<std::vector<Reward>> UmbrellaService::ClaimAllAvailableRewards() { return nullptr; }
void UmbrellaService::CheckEndSession() {}
void UmbrellaService::MarkSessionEnded() {}
bool UmbrellaService::IsCurrentCycleYearLocked() { return false; }
bool UmbrellaService::IsCycleYearLocked(const UmbrellaPayload*, const UserEventCycleSnapshot&) { return false; }
int32_t UmbrellaService::ResolveCycleYear(const UserEventCycleSnapshot&) { return 0; }
void UmbrellaService::AddProgressForDevTool(int32_t, int32_t) {}
void UmbrellaService::LockCurrentCycleYear(UmbrellaPayload&) {}
void UmbrellaService::ResetAnalyticsTimeTaken() {}
