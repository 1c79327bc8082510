#pragma once
// The stamp card's analytics (feature "stamp_card"): a cycle joined, each stamp earned (a resource
// earn and a feature step), the stage once per cycle when the tier's last milestone is reached,
// and the popup's open, inspect, close and show events. It keeps the feature's FeatureData in the
// analytics record up to date. Everything that records or sends does nothing while the analytics
// layer is absent; the rest are plain computations.
//
// Per joined cycle: the stage event goes out at most once. Per showing: an open event at show and
// one close event at close; the show event goes out at the close of the first automatic showing
// only (the feature record keeps its sent mark).
#include <cstdint>
#include <string>
#include <vector>

#include "analytics/FeatureData.h"
#include "events/cards/stamp_card/StampCardConfig.h"
#include "events/cards/stamp_card/StampCardTypes.h"
#include "platform/time/DateTime.h"

class StampCardTrackingService {
  public:
    static constexpr ::FeatureType FeatureType = ::FeatureType::stamp_card;
    static constexpr const char* ResourceName = "stamp_card";
    static constexpr const char* PlacementPrefix = "stamp_card_stage_";
    static constexpr const char* LogPrefix = "[StampCardTracking]";
    static constexpr const char* LegacyPlacement = "stamp_card";
    static constexpr const char* RewardReason = "reward";

    // "stamp_card_stage_" followed by ToTrackedStage(tier).
    static std::string GetPlacementForTier(StampCardTier tier);
    // 1 for a tier value below 2, else the tier's number.
    static int32_t ToTrackedStage(StampCardTier tier);
    // Starts with "stamp_card_stage_" or equals "stamp_card", ignoring letter case; false for "".
    static bool IsStampCardPlacement(const std::string& placement);

    // A newly joined cycle: a new participation when the previous key differs, the stage, baseline
    // and step counters start again. False for an empty current key or without analytics.
    static bool TryTrackCycleJoined(const std::string& previousTrackedCycleKey, const std::string& currentCycleKey,
                                    platform::DateTime cycleStartUtc, StampCardTier tier);
    // One resource earn and one feature step per stamp; the stage event on the stamp that reaches
    // the tier's largest requirement, once per joined cycle.
    static void TrackStampsEarned(int32_t previousStamps, int32_t amount,
                                  const std::vector<StampCardMilestoneConfig>& milestones, StampCardTier tier);
    static void TrackPopupShown(StampCardPresentationReason reason);
    // Once per showing: the first action, the show event when one is pending, the close event.
    static void TrackPopupClosed(bool proceeded);
    static void TrackInspect();
    static void TrackFeatureShowStart(FeatureData& featureData);
    static void TrackFeatureShowEnd(FeatureData& featureData);

    // The largest RequiredStamps of the list; 0 for none.
    static int32_t GetTierRequiredStamps(const std::vector<StampCardMilestoneConfig>& milestones);
    // The trusted clock's time in UTC; the device's UTC time without a provider.
    static platform::DateTime TrustedNowUtc();
    // Whole hours from one moment to the other, rounded up (0 when none has passed). Unusable (and
    // 0) when from is the smallest date-time (no baseline) or to lies before from.
    static int32_t HoursBetween(platform::DateTime fromUtc, platform::DateTime toUtc, bool& baselineUnusable);
    static int32_t HoursBetween(platform::DateTime fromUtc, platform::DateTime toUtc);
    static int32_t GetCumulativeStepTimeTaken(platform::DateTime cycleJoinedUtc, platform::DateTime earnedAtUtc) {
        return HoursBetween(cycleJoinedUtc, earnedAtUtc);
    }

    // "[StampCardTracking] event=<name> <parameters>", "[StampCardTracking] <parameters>" and the
    // warning "[StampCardTracking] skipped=<name> reason=<reason>".
    static void LogEvent(const std::string& eventName, const std::string& parameters);
    static void LogState(const std::string& parameters);
    static void LogSkipped(const std::string& eventName, const std::string& reason);

    // The process-wide flags back to their start (a new process); for tests.
    static void ResetSessionState();

  private:
    static FeatureData* Feature();

    static inline bool _isFeatureShowPending = false;
    static inline int32_t _featureShowIndex = 0;
    static inline platform::DateTime _featureShowStartedAt = platform::DateTime::MinValue();
    static inline bool _hasTrackedPopupShown = false;
    static inline bool _hasTrackedStage = false;
};
