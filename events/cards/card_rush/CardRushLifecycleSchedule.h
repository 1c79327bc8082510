#pragma once
// Day windows from a remote lifecycle text: a JSON object with an eventId and either a list of
// cycles or one start/end pair, each time written "M-D" (month, dash, day; digits only, leading
// zeros allowed: "6-18" and "06-18" are both June 18). A window runs from the start day's 00:00:00
// to the end day's 23:59:59 of now's year; an end before the start moves to the next year (so a
// window across the new year is found in December, not in January of the following year).
//
// With useUtc the days are UTC days: now is taken in UTC (an unspecified date-time as UTC
// already) and the window is handed back in device-local time. Without it the days are
// device-local and nothing is converted.
//
// Parsed texts are cached (LifecycleDataCache): one entry per lifecycle kind, keyed by the
// accepted event ids the caller reads it with (each remote lifecycle has its own), holding the
// last text read for that kind. A new text for the same kind replaces the old one, so remote
// values that change over a long run cannot grow the cache. A text that does not parse, or parses
// to nothing, is never cached. Nothing is logged for a bad text: it simply gives no window.
//
// Main thread only.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/Record.h"
#include "platform/time/DateTime.h"

class CardRushLifecycleSchedule {
  public:
    struct CycleData {
        std::string startEventTime;
        std::string endEventTime;
    };
    struct LifecycleData {
        std::string eventId;
        std::vector<CycleData> cycles;
        // The single window, used when cycles is missing or empty.
        std::string startEventTime;
        std::string endEventTime;
    };

    // No accepted id (empty) accepts any eventId.
    static bool TryGetActiveWindow(std::string_view json, platform::DateTime now, platform::DateTime& start,
                                   platform::DateTime& end, bool useUtc, std::string_view acceptedEventId = {});
    static bool TryGetActiveWindow(std::string_view json, platform::DateTime now, platform::DateTime& start,
                                   platform::DateTime& end, bool useUtc, std::string_view acceptedEventId,
                                   std::string_view secondAcceptedEventId);
    static bool TryGetActiveWindow(std::string_view json, platform::DateTime now, platform::DateTime& start,
                                   platform::DateTime& end, bool useUtc,
                                   const std::vector<std::string>& acceptedEventIds);
    static bool TryGetActiveWindowCore(std::string_view json, platform::DateTime now, bool useUtc,
                                       const std::vector<std::string>& acceptedEventIds, platform::DateTime& start,
                                       platform::DateTime& end);

    // The parsed record of the text (cached in the slot of the accepted ids), or nullptr.
    static std::shared_ptr<const LifecycleData> TryGetLifecycleData(std::string_view json,
                                                                    const std::vector<std::string>& acceptedEventIds);
    // True when no id is given or eventId equals one of them (ordinal).
    static bool IsAcceptedEventId(std::string_view eventId, const std::vector<std::string>& acceptedEventIds);
    // UTC: an unspecified date-time is taken as UTC unchanged, any other converted.
    static platform::DateTime ToUtcScheduleTime(platform::DateTime value);
    // One start/end pair in year: its window when it contains now.
    static bool TryFindActiveCycle(const std::string& startEventTime, const std::string& endEventTime, int32_t year,
                                   platform::DateTime now, bool useUtc, platform::DateTime& start,
                                   platform::DateTime& end);
    // The first cycle in list order whose window contains now; cycles whose bounds fail are skipped.
    static bool TryFindActiveCycle(const std::vector<CycleData>& cycles, int32_t year, platform::DateTime now,
                                   bool useUtc, platform::DateTime& start, platform::DateTime& end);
    static bool TryBuildWindow(const std::string& startEventTime, const std::string& endEventTime, int32_t year,
                               bool useUtc, platform::DateTime& start, platform::DateTime& end);
    // Device-local with useUtc; unchanged without.
    static platform::DateTime ToOutputTime(platform::DateTime value, bool useUtc);
    // "M-D": the first dash neither first nor last; both parts ASCII digits; month 1..12, day 1..31.
    static bool TryParseMonthDay(std::string_view text, int32_t& month, int32_t& day);
    // The day exists in that month of that year (29 February only in leap years).
    static bool IsValidDay(int32_t year, int32_t month, int32_t day);
    // Base-10 ASCII digits only (no sign, no blanks), fitting a 32-bit int.
    static bool TryParsePositiveInt(std::string_view text, int32_t& value);

    // The cache's entries (one per lifecycle kind read so far); for tests and benchmarks.
    static size_t CacheSize();
    static void ClearCache();
};
PLATFORM_RECORD(CardRushLifecycleSchedule::CycleData, startEventTime, endEventTime)
PLATFORM_RECORD(CardRushLifecycleSchedule::LifecycleData, eventId, cycles, startEventTime, endEventTime)
