#pragma once
// Calendar weeks for offers that take turns by week. A week starts on Monday 00:00 UTC whatever
// the device's time zone, so moving the zone does not move an offer to another week. No state.
#include <cstdint>

class WeekRotationService {
  public:
    static constexpr int64_t WEEK_SECONDS = 604800;

    // The unix seconds of Monday 00:00 UTC of the week that holds unixTime (a Monday answers
    // its own midnight, a Sunday the Monday six days before). Logs both dates.
    static int64_t GetStartOfWeekUnixUtc(int64_t unixTime);
    // The Monday 00:00 UTC of the week before the one that holds unixTime.
    static int64_t GetStartOfLastWeekUnixUtc(int64_t unixTime);
    // Whether the week of the device's current UTC time is odd: the pivot's week and every second
    // week after it are. A pivot of 0 or below, or a current week before the pivot's (a clock set
    // back), counts as odd, so the offers fall back to the odd week's offer rather than none.
    static bool IsCurrentWeekOdd(int64_t pivotUnixTime);
};
