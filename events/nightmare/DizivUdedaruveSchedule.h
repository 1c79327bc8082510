#pragma once
// The Nightmare event's lifecycle text: a JSON object whose "events" array holds the event's
// windows, of which only the first counts, e.g.
//   {"events":[{"eventType":1,"realStartTime":"2026-11-06 00:00:00","realDuration":{"days":7},
//               "isLooping":false,"loopInterval":{"days":14}}]}
// "realStartTime" is read exactly as "yyyy-MM-dd HH:mm:ss" and taken as UTC whatever the device's
// zone; "realDuration" has 32-bit "days", "hours", "minutes" and "seconds" (a missing one is 0),
// added up (36 hours is a day and a half). "eventType", "isLooping" and "loopInterval" are read
// and change nothing: the window never repeats. The pick-your-poison pack's sale window uses the
// same form.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "events/nightmare/DizivUdedaruvePhase.h"
#include "platform/time/DateTime.h"

struct DizivUdedaruveLifecycleDuration {
    int32_t days = 0;
    int32_t hours = 0;
    int32_t minutes = 0;
    int32_t seconds = 0;
};

struct DizivUdedaruveLifecycleEvent {
    int32_t eventType = 0;
    std::string realStartTime;
    std::optional<DizivUdedaruveLifecycleDuration> realDuration;
    bool isLooping = false;
    std::optional<DizivUdedaruveLifecycleDuration> loopInterval;
};

class DizivUdedaruveSchedule {
  public:
    static constexpr const char* StartTimeFormat = "yyyy-MM-dd HH:mm:ss";

    // Start and end (start + duration, the end excluded) in UTC. False (both MinValue) for an
    // empty text, bad JSON, no first event, a start not in the exact form, a duration member that
    // is not a 32-bit integer, any negative member or a total that is not above zero. Never throws.
    static bool TryGetWindowUtc(std::string_view lifecycle, platform::DateTime& startUtc, platform::DateTime& endUtc);
    // Invalid without a window; else the time (ToUtc) against [start, end).
    static DizivUdedaruvePhase GetPhase(std::string_view lifecycle, platform::DateTime time);
    static bool HasEnded(std::string_view lifecycle, platform::DateTime time);
    // The first event of the text; none for an empty or unreadable text or an empty list.
    static std::optional<DizivUdedaruveLifecycleEvent> ParseFirstEvent(std::string_view lifecycle);
    // Exactly "yyyy-MM-dd HH:mm:ss", whatever the device's culture, taken as UTC.
    static bool TryParseStartUtc(std::string_view text, platform::DateTime& utc);
    // The parts added up; zero for a missing record or any negative part.
    static platform::TimeSpan ToTimeSpan(const std::optional<DizivUdedaruveLifecycleDuration>& duration);
    // A local time converted, an unspecified one taken as UTC as it stands, UTC unchanged.
    static platform::DateTime ToUtc(platform::DateTime time);
};
