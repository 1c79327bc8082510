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
};
