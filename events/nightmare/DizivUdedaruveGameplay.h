#pragma once
// The Nightmare level's side of the level manager. Least form: no Nightmare attempt can start
// before the leaderboard event exists (DizivUdedaruveService::TryGetInProgressNightmare is always
// false), so these are reached only on that path's fallback. ExitToHome does what the event's own
// version does without an attempt: clears the Nightmare flag and goes home. The level templates,
// the token conversion and the attempt records come with the event.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/time/DateTime.h"

class DizivUdedaruveGameplay {
  public:
    // The template path of the Nightmare level; empty while the event has no levels.
    static std::string GetLevelPath(int32_t index);
    // Clears the Nightmare flag and changes the scene to "Home".
    static void ExitToHome();
    // Converts the level's pieces into event tokens and records the win: nothing to credit
    // without the event; clears the Nightmare flag.
    static void OnNightmareWon(int32_t pieces);
    // Tokens per piece of the Nightmare level: the event's own factor times the pick-your-poison
    // pack's double-token factor (2 for an attempt started while the boost ran). The event's own
    // boosts come with the event; until then its factor is 1 (tests may set it).
    static int32_t GetTokenMultiplier();
    // The factor a deal built on the event adds for an attempt started at attemptStartUnix (the
    // pick-your-poison pack's double tokens). The deal sets it at boot; unset, the factor is 1.
    static inline std::function<int32_t(int64_t attemptStartUnix, platform::DateTime nowUtc)> dealTokenBoost;
    static void SetTokenMultiplier(int32_t multiplier) { tokenMultiplier_ = multiplier < 1 ? 1 : multiplier; }

    // A new attempt at the Nightmare level of that index: its tokens are not credited yet. The
    // attempt record (its level and the run's bookkeeping) comes with the event; the index is kept.
    static void BeginAttempt(int32_t nightmareIndex);
    // The index given to the last BeginAttempt; -1 before any.
    static int32_t AttemptIndex() { return attemptIndex_; }
    // The player's rank before the run, for the result screens: cleared, then loaded from the last
    // rank the leaderboard reported (0, unranked, until the leaderboard client reports one).
    static void CaptureRankBeforeRun();
    static void SetLastKnownRank(int32_t rank) { lastKnownRank_ = rank < 0 ? 0 : rank; }

  private:
    static inline int32_t tokenMultiplier_ = 1;
    static inline int32_t attemptIndex_ = -1;
    static inline int32_t lastKnownRank_ = 0;
};
