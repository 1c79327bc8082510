#pragma once
// The Nightmare level's analytics events. Least form: no Nightmare level can be played before the
// leaderboard event exists, so nothing calls these yet; the events themselves (the Nightmare
// variants of "level_start", "level_progress", "level_end" and "level_exit") come with the event
// and send nothing here.
#include <cstdint>

#include "analytics/Metricove.h"

class DizivUdedaruveTrackingService {
  public:
    // For "current_liveops": the payload exists, the join is confirmed, the finish popup has not
    // been shown and the event is active. False when the payload cannot be read (logged).
    static bool IsCurrentLiveOps();

    static void TrackLevelStart() {}
    static void TrackLevelProgress(int32_t /*totalPieces*/, int32_t /*piecesLeft*/) {}
    static void TrackLevelEnd(int32_t /*totalPieces*/, int32_t /*piecesLeft*/, ResultType /*result*/,
                              LoseType /*loseType*/) {}
    static void TrackLevelExit(int32_t /*totalPieces*/, int32_t /*piecesLeft*/) {}
};
