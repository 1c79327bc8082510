#pragma once
// The leaderboard service's window and clock as its last event state told them, for this run
// only. Its "now" is the service's time at that state plus the engine's real time elapsed since,
// so moving the device's calendar clock does not move it.
#include <cstdint>

#include "events/nightmare/leaderboard/DizivUdedaruveLbTypes.h"
#include "platform/time/DateTime.h"

class DizivUdedaruveServerClock {
  public:
    // Takes a state: ignored whole (the previous one stays, false) when missing, when its server
    // time is below 1 ms, or when its start is not before its end.
    static bool Apply(const DizivUdedaruveLbState* state);
    static bool HasState();
    // Forgets the state until the next good one (the developer override of the event id does it).
    static void Clear();
    // False without a state; else the state's server time plus the real time since it was taken
    // (never less than the server time).
    static bool TryGetNowUtc(platform::DateTime& utc);
    // False without a state; else its start and end as UTC.
    static bool TryGetWindowUtc(platform::DateTime& startUtc, platform::DateTime& endUtc);
    static platform::DateTime FromMs(int64_t unixMs);
};
