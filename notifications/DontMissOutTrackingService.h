#pragma once
// The don't-miss-out popup in analytics, under the feature `notification`: every showing sends
// feature open and, at its close, feature close; the first showing that reaches a close also
// sends, just before that close, feature show with its show index and the whole seconds the popup
// was open. Nothing is sent (and nothing fails) without the analytics layer. In-memory state for
// one application run.
#include <cstdint>
#include <string_view>

#include "analytics/FeatureData.h"
#include "platform/time/DateTime.h"

class DontMissOutTrackingService {
  public:
    static constexpr FeatureType TrackedFeature = FeatureType::notification;
    static constexpr const char* LogPrefix = "[DontMissOutTracking]";

    // The popup shows.
    static void TrackShown();
    // The popup closes; proceeded: through the notify-me button.
    static void TrackClosed(bool proceeded);
    // "[DontMissOutTracking] " + message to the engine log.
    static void Log(std::string_view message);

    // Whole seconds from start to now, halves to the even neighbour; 0 for an unset start
    // (MinValue) or a negative span, at most the 32-bit maximum.
    static int32_t OpenSeconds(platform::DateTime startedAt, platform::DateTime now);

    // Back to the start of an application run.
    static void ResetForTests();

  private:
    static inline bool _isOpen = false;
    static inline bool _isFeatureShowPending = false;
    static inline int32_t _featureShowIndex = 0;
    static inline platform::DateTime _featureShowStartedAt = platform::DateTime::MinValue();
};
