// Placeholder bodies until the event's analytics land: nothing is reported.
#include "events/seasonal/ThanksGivingTrackingService.h"

void ThanksGivingTrackingService::TrackCycleStarted(FeatureData*) {}
void ThanksGivingTrackingService::SyncStageProgress() {}
std::string ThanksGivingTrackingService::StageRewardPlacement(int32_t stageIndex) {
    return std::string(RewardPlacementPrefix) + "stage_" + std::to_string(stageIndex + 1);
}
void ThanksGivingTrackingService::TrackFeatureOpen() {}
void ThanksGivingTrackingService::TrackFeatureShowStart(FeatureData*) {}
void ThanksGivingTrackingService::TrackProceed() {}
void ThanksGivingTrackingService::TrackAction(PopupAction) {}
void ThanksGivingTrackingService::TrackInspect() {}
void ThanksGivingTrackingService::TrackFeatureClose() {}
void ThanksGivingTrackingService::TrackFeatureShowEnd(FeatureData*) {}
void ThanksGivingTrackingService::CountStageMissions(const ThanksGivingConfig*, const ThanksGivingPayload*, int32_t,
                                                     int32_t& total, int32_t& completed) {
    total = 0;
    completed = 0;
}
void ThanksGivingTrackingService::TryPushStage(FeatureData*, int32_t) {}
void ThanksGivingTrackingService::ResetStageTrackingForDev(int32_t) {}
int64_t ThanksGivingTrackingService::ShowSeconds(platform::DateTime, platform::DateTime) { return 0; }
void ThanksGivingTrackingService::ResetRunState() {
    isFeatureShowPending_ = false;
    featureShowIndex_ = 0;
    featureShowStartedAt_ = {};
    actionSequence_.clear();
}
