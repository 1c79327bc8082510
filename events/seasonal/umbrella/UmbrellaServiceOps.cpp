/*
 * Answers the seam's questions by passing them on to the static UmbrellaService, to the event's
 * clock and to the configuration. Nothing is cached here, so an answer reflects the service's
 * state at the moment of the call. Callers reach it through Current(), which hands out an
 * installed replacement first and this default otherwise.
 */
#include "events/seasonal/umbrella/UmbrellaServiceOps.h"

#include "events/seasonal/umbrella/UmbrellaService.h"
#include "events/seasonal/umbrella/UmbrellaTimeProvider.h"

// The default object is built on the first call that needs it and lives to the end of the run.
// Callers should ask again rather than keep the reference, or a later Install would pass them by.
UmbrellaServiceOps& UmbrellaServiceOps::Current() {
    static UmbrellaServiceOps service;
    return installed_ ? *installed_ : service;
}

// Only the pointer is kept: the installer owns the object and must install nullptr before
// destroying it, or Current() would hand out a dangling reference.
void UmbrellaServiceOps::Install(UmbrellaServiceOps* ops) { installed_ = ops; }

bool UmbrellaServiceOps::IsEnable() { return UmbrellaService::IsEnable(); }
bool UmbrellaServiceOps::IsActive() { return UmbrellaService::IsActive(); }
bool UmbrellaServiceOps::IsTimeInvalid() { return UmbrellaTimeProvider::IsTimeInvalid(); }
bool UmbrellaServiceOps::IsBlockedByTimeCheat() { return UmbrellaService::IsBlockedByTimeCheat(); }
bool UmbrellaServiceOps::CanOpen() { return UmbrellaService::CanOpen(); }
platform::DateTime UmbrellaServiceOps::Now() { return UmbrellaTimeProvider::Now(); }
UmbrellaConfigSO* UmbrellaServiceOps::Config() { return UmbrellaConfigSO::Instance(); }
std::shared_ptr<UmbrellaPayload> UmbrellaServiceOps::GetPayLoad() { return UmbrellaService::GetPayLoad(); }
// Asks the record passed in, not the stored one, so a test's own payload is the one read and
// filled.
MissionProgressData& UmbrellaServiceOps::GetProgress(UmbrellaPayload& payload, int32_t missionId) {
    return payload.GetProgress(missionId);
}
void UmbrellaServiceOps::SavePayload() { UmbrellaService::SavePayload(); }
bool UmbrellaServiceOps::CheckAnyMissionClaimableInCurrentStage() {
    return UmbrellaService::CheckAnyMissionClaimableInCurrentStage();
}
bool UmbrellaServiceOps::CheckAnyStageRewardClaimable() { return UmbrellaService::CheckAnyStageRewardClaimable(); }
bool UmbrellaServiceOps::IsAllStageCompleted() { return UmbrellaService::IsAllStageCompleted(); }
std::unique_ptr<std::vector<Reward>> UmbrellaServiceOps::ClaimAllAvailableRewards() {
    return UmbrellaService::ClaimAllAvailableRewards();
}
void UmbrellaServiceOps::MarkSessionEnded() { UmbrellaService::MarkSessionEnded(); }
