#pragma once
// The leaderboard levels (TempData::IsNightmareLevel) the puzzle core plays for the live-ops event
// that runs them, and the moments of every level that event counts. The event implements it and
// installs it at boot (wiring::Gameplay); without one a leaderboard level cannot be loaded (the
// load returns to Home with an error line) and nothing is counted.
#include <cstdint>
#include <string>

#include "analytics/Metricove.h"
#include "platform/engine/Routine.h"

class LeaderboardLevels {
  public:
    virtual ~LeaderboardLevels() = default;

    // Every level's start and every won normal level (the event tells a normal win apart).
    virtual void OnLevelStarted() = 0;
    virtual void OnNormalLevelWon() = 0;
    // The leaderboard level in progress, its template, and the way back when there is none.
    virtual bool TryGetInProgress(int32_t& index) = 0;
    virtual std::string LevelPath(int32_t index) = 0;
    virtual void ExitToHome() = 0;
    // A won leaderboard level, with the pieces it had.
    virtual void OnWon(int32_t pieces) = 0;
    // The leaderboard level's analytics (its own, instead of the level events of a normal level).
    virtual void TrackLevelStart() = 0;
    virtual void TrackLevelProgress(int32_t totalPieces, int32_t piecesLeft) = 0;
    virtual void TrackLevelExit(int32_t totalPieces, int32_t piecesLeft) = 0;
    virtual void TrackLevelEnd(int32_t totalPieces, int32_t piecesLeft, ResultType result,
                               LoseType loseType) = 0;
    // The leaderboard level's win popup: pushed, or pushed and waited until it has hidden.
    virtual void PushWinPopup() = 0;
    virtual platform::Routine PushWinPopupAndWait() = 0;

    static LeaderboardLevels* Current() { return current_; }
    // Installs (nullptr removes) the event's implementation; it must outlive the installation.
    static void Install(LeaderboardLevels* levels) { current_ = levels; }

  private:
    static inline LeaderboardLevels* current_ = nullptr;
};
