#pragma once
// The nightmare leaderboard event as the home Play button and level path ask it. The event
// itself (joining, its cadence of nightmare levels, the saved attempt state, the server) comes
// with the event; until then the player never joins, so no nightmare level is ever next, no
// attempt starts and there is no interrupted attempt to settle.
#include <cstdint>

#include "events/nightmare/DizivUdedaruveConfig.h"

class DizivUdedaruveService {
  public:
    // Joined, final popup not shown, the cadence puts a nightmare next and the event is active.
    // Never while nobody can join.
    static bool IsNextLevelNightmare() { return false; }
    // Clears a saved attempt-in-progress mark when no nightmare level runs. No attempt can be
    // saved before the event exists, so there is nothing to clear.
    static void RecoverInterruptedNightmare() {}
    // Starts an attempt when the event is active and its cadence starts one, giving the
    // attempt's index. Refused while the event does not run.
    static bool TryStartNightmare(int32_t& nightmareIndex) {
        nightmareIndex = 0;
        return false;
    }

    // Clears the event's normal-win flag at each level load.
    static void OnLevelStarted() { normalWinFlag_ = false; }
    // The index of the Nightmare level in progress. No attempt can be in progress before the
    // event exists: false.
    static bool TryGetInProgressNightmare(int32_t& nightmareIndex) {
        nightmareIndex = 0;
        return false;
    }
    // Flags a normal win; advancing the event's cadence for a joined player comes with the event
    // (nobody can join yet, so there is nothing to advance or save).
    static void OnNormalLevelWon() { normalWinFlag_ = true; }
    static bool NormalWinFlag() { return normalWinFlag_; }

    // The event's configuration (least form: filled by the event's download once it exists; tests
    // write it directly).
    static DizivUdedaruveConfig& GetConfig() { return config_; }

  private:
    static inline bool normalWinFlag_ = false;
    static inline DizivUdedaruveConfig config_;
};
