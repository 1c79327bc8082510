#pragma once
// The chest drop's feature analytics, all on the analytics record of the chest_drop feature
// (events named "chest_drop"): daily reset, participation, one step per counted win, the stage of
// each opened chest, and the home bar's show, open and close. Without the analytics layer every
// operation does nothing (and the captured stage values stay -1).
#include <cstdint>
#include <optional>
#include <string>

#include "analytics/FeatureData.h"
#include "platform/time/DateTime.h"

class ChestDropTrackingService {
  public:
    static constexpr ::FeatureType FeatureType = ::FeatureType::chest_drop;

    static void TrackDailyReset();
    static void TrackParticipation(bool isFirstParticipation);
    static void TrackFeatureStep(int32_t tierIndex, int32_t winStreak);
    static void TrackFeatureShow();
    static void TrackFeatureOpen(bool isAutoOpen);
    static void TrackFeatureClose();
    static void TrackFeatureStage(int32_t tierIndex, int32_t timeTaken, int32_t participationIndex);
    static void CaptureStageParams(int32_t& timeTaken, int32_t& participationIndex);
    // Whole hours (rounded up, 0 when none has passed) since UTC midnight of nowUtc's day, or
    // since the first participation when that fell on the same UTC day.
    static int32_t GetHoursSinceDailyReset(platform::DateTime nowUtc,
                                           std::optional<platform::DateTime> firstParticipationTimeUtc);
    // The saved first-participation text as UTC; none when empty or unreadable.
    static std::optional<platform::DateTime> ParseFirstParticipationTimeUtc(const std::string& raw);

  private:
    static FeatureData* Feature();
};
