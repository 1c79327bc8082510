#pragma once
// The Nightmare event's lifecycle text: a JSON object whose "events" array holds the event's
// windows, of which only the first counts, e.g.
//   {"events":[{"realStartTime":"2026-11-06 00:00:00","realDuration":{"days":7,"hours":0,"minutes":0,"seconds":0}}]}
// "realStartTime" is read exactly as "yyyy-MM-dd HH:mm:ss" and taken as UTC whatever the device's
// zone; "realDuration" has 32-bit "days", "hours", "minutes" and "seconds" (a missing one is 0).
// The pick-your-poison pack's sale window uses the same form.
#include <string_view>

#include "platform/time/DateTime.h"

class DizivUdedaruveSchedule {
  public:
    static constexpr const char* StartFormat = "yyyy-MM-dd HH:mm:ss";

    // Start and end (start + duration) in UTC. False (both MinValue) for an empty text, bad JSON,
    // no first event, a start not in the exact form, a duration member that is not a 32-bit
    // integer, any negative member or a total that is not above zero. Never throws.
    static bool TryGetWindowUtc(std::string_view lifecycle, platform::DateTime& startUtc, platform::DateTime& endUtc);
};
