#pragma once
// The kit's operations over the device's local clock: Unix-style seconds, the new-day test and
// fixed duration texts. Game features take their time from trusted time; these read the device
// clock as it stands (DateTime::Now), so a player who sets the clock moves them.
//
// "Unix seconds" here are clock-reading seconds: both the reading and 1970-01-01 00:00:00 are
// taken as plain readings, so a local time gives local-clock seconds, not UTC Unix time.
#include <cstdint>
#include <string>

#include "platform/time/DateTime.h"

class KitTime {
  public:
    // The device's local date and time (the two are the same reading).
    static platform::DateTime RealNow();
    static platform::DateTime Now();

    // Whole seconds from 1970-01-01 00:00:00 to the reading, cut to 32 signed bits (a reading
    // past 2038-01-19 03:14:07 wraps negative) and widened back.
    static int64_t GetUnixTime(platform::DateTime dateTime);
    static int64_t NowUnixTime();
    // 1970-01-01 plus the seconds, as a plain reading (kind Unspecified). A result outside the
    // calendar throws ArgumentOutOfRangeException.
    static platform::DateTime GetDateTime(int64_t seconds);

    // With t = GetDateTime(seconds) and n = Now + 1 s: t lies on another calendar date than n and
    // before it.
    static bool IsNewDay(int64_t seconds);
    // Whole seconds from Now to the next local midnight.
    static int32_t GetSecondsUntilNextDay();

    // "hh:mm:ss" of the hours, minutes and seconds components; days are not shown (90000 s give
    // 01:00:00).
    static std::string FormatSecondAsTime_HHMMSS(int64_t seconds);
    // "mm:ss" of the minutes and seconds components; hours are not shown.
    static std::string FormatSecondAsTime_MMSS(int32_t seconds);
    static std::string FormatSecondAsTime_MMSS(int64_t seconds);
    // Whole total hours, "H ", the minutes component in two digits, "M " (3725 s give "1H 02M ",
    // ending with a blank).
    static std::string FormatSecondAsTime_HHMM(int64_t seconds);
};
