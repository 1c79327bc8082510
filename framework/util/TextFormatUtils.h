#pragma once
// The two countdown texts of the game's timers, numbers in the invariant form. "Whole" below
// means truncated toward zero; components carry the sign of the duration (a negative duration
// reads with minus signs inside the fields, as the components give them).
//
//   FormatTimerDefault: under 60 min "mm:ss"; up to 48 h inclusive "hh:mm:ss" with whole total
//                       hours (47:59:59, 48:00:00); beyond "Nd Nh" (2d 0h).
//   FormatTimerHMS:     under 60 min "mm:ss"; under 24 h (exclusive) "Nh Nm" (23h 59m);
//                       from 24 h on "Nd Nh" (1d 0h).
#include <string>

#include "platform/time/TimeSpan.h"

class TextFormatUtils {
  public:
    static std::string FormatTimerDefault(platform::TimeSpan duration);
    static std::string FormatTimerHMS(platform::TimeSpan duration);
};
