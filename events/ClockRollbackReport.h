#pragma once
// The one tracking report of a clock set back, shared by every timed event's guard: sent once per
// player record (the record's flag is shared across events).
class ClockRollbackReport {
  public:
    static constexpr const char* EventName = "time_manipulation_attempted";
    // Sends the report unless this player's record already holds it; nothing without a record.
    static void SendOnce();
};
