#pragma once
// The Thanksgiving event's analytics: the per-feature record of the analytics layer (stage, step,
// open, show and close events), the popup's action sequence, and the reward placements of the
// event. Every operation does nothing while the analytics layer or the feature's record is absent.
#include <cstdint>
#include <string>
#include <string_view>

#include "analytics/FeatureData.h"
#include "platform/time/DateTime.h"

struct ThanksGivingPayload;
class ThanksGivingConfig;

class ThanksGivingTrackingService {
  public:
    static constexpr FeatureType Feature = FeatureType::thanksgiving;
    static constexpr const char* RewardReason = "liveops_free";
    static constexpr const char* EndCompensationPlacement = "thanksgiving_event_end_compensation";
    static constexpr std::string_view RewardPlacementPrefix = "thanksgiving_event_";
    static constexpr size_t MaxActionSequenceLength = 100;
    static constexpr const char* EmptyActionSequence = "none";

    // The popup's actions, by their numbers in the action sequence.
    enum class PopupAction : int32_t {
        MissionIncomplete = 1,
        MissionCompleted = 2,
        GrandPrizeLocked = 3,
        GrandPrizeClaimable = 4,
        MealNotCooked = 5,
        MealCooked = 6,
    };

    // A new participation (index + 1, time taken and step tracking reset, stage 1); none for null.
    static void TrackCycleStarted(FeatureData* featureData);
    // Reports the stage and the steps (missions that reached their targets) of the current stage,
    // each once; the event's end stage (stage count + 1) once every stage is done.
    static void SyncStageProgress();
    // "thanksgiving_event_stage_" + (stageIndex + 1).
    static std::string StageRewardPlacement(int32_t stageIndex);
    // Non-empty and starting with "thanksgiving_event_" (byte for byte).
    static bool IsRewardPlacement(std::string_view placement) {
        return !placement.empty() && placement.starts_with(RewardPlacementPrefix);
    }
    // "liveops_free" for a pack the event handed out, else defaultReason.
    static std::string CardOpenReason(std::string_view placement, std::string defaultReason) {
        if (IsRewardPlacement(placement)) return RewardReason;
        return defaultReason;
    }

    static void TrackFeatureOpen();
    static void TrackFeatureShowStart(FeatureData* featureData);
    static void TrackProceed();
    // TrackProceed, then appends the action while the sequence stays within 100 characters.
    static void TrackAction(PopupAction action);
    static void TrackInspect();
    static void TrackFeatureClose();
    static void TrackFeatureShowEnd(FeatureData* featureData);
    // The missions of the effective stage: total (non-null) and completed (counter at the target).
    static void CountStageMissions(const ThanksGivingConfig* config, const ThanksGivingPayload* payload,
                                   int32_t stageIndex, int32_t& total, int32_t& completed);
    // Sends feature_stage for stageNumber unless the record's last stage already reached it.
    static void TryPushStage(FeatureData* featureData, int32_t stageNumber);
    // Developer: step tracking reset, stage 0, last stage = max(0, currentStage), saved, resynced.
    static void ResetStageTrackingForDev(int32_t currentStage);

    // The popup's action sequence so far ("1,2,5").
    static const std::string& ActionSequence() { return actionSequence_; }
    // Seconds of a show, to the nearest whole second (halves to even); 0 for a start at the
    // minimum date, or a negative or non-finite span.
    static int64_t ShowSeconds(platform::DateTime startedAt, platform::DateTime now);
    // Forgets the run's show measurement and action sequence (a new run; tests).
    static void ResetRunState();

  private:
    static inline bool isFeatureShowPending_ = false;
    static inline int32_t featureShowIndex_ = 0;
    static inline platform::DateTime featureShowStartedAt_{};
    static inline std::string actionSequence_;
};
