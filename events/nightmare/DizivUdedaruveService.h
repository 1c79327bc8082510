#pragma once
// The nightmare leaderboard event as the home Play button and level path ask it. The event
// itself (joining, its cadence of nightmare levels, the saved attempt state, the server) comes
// with the event; until then the player never joins, so no nightmare level is ever next, no
// attempt starts and there is no interrupted attempt to settle.
#include <cstdint>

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
};
