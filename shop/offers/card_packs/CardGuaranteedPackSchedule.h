#pragma once
// The guaranteed card packs' cycle calendar: turns a remote lifecycle text and the current card
// season's bounds into cycle days, the calendar days on which a pack may open, each with the
// length of the window it opens. Days are relative to the season's first month (month index 1 is
// the month the season starts in), so one lifecycle text serves every season.
//
// Lifecycle text: {"eventId": "...", "cycles": [{"startEventTime": "2-10", "duration": "24h"}]}.
// startEventTime is "<month index>-<day>", digits only; duration is a positive invariant float
// with an optional unit letter (d, h, m, s, any case; none means hours).
//
// Stateless apart from the parse cache: each distinct text is parsed once per run, an unreadable
// one is remembered as unreadable. Nothing here throws. Main thread only.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/Record.h"
#include "platform/time/DateTime.h"
#include "platform/time/TimeSpan.h"

struct CardGuaranteedPackCycleDay {
    int32_t SeasonMonthIndex = 0;
    int32_t DayOfMonth = 0;
    // The part of the calendar day (00:00:00 to 23:59:59) inside the season, both ends inclusive.
    platform::DateTime ActivationStart;
    platform::DateTime ActivationEnd;
    platform::TimeSpan Duration;

    // "<month index>-<day>", the key a used cycle day is remembered by.
    std::string Key() const;
};

class CardGuaranteedPackSchedule {
  public:
    struct CycleData {
        std::string startEventTime;
        std::string duration;
    };
    struct LifecycleData {
        std::string eventId;
        std::vector<CycleData> cycles;
    };

    // True with the cycles when the text parses, its eventId (when set) equals expectedId (when
    // set) and the list is not empty. A mismatching id logs a warning each call.
    static bool TryGetCycles(std::string_view lifecycleJson, std::string_view expectedId,
                             std::vector<CycleData>& cycles);
    // True when the cycle is well formed and its day touches the season. Malformed texts log an
    // error; a day the calendar does not have (2-30 in February) fails silently.
    static bool TryBuildCycleDay(const CycleData* cycle, platform::DateTime seasonStart,
                                 platform::DateTime seasonEnd, CardGuaranteedPackCycleDay& cycleDay);
    // Every valid cycle day, in list order; empty on any failure.
    static std::vector<CardGuaranteedPackCycleDay> BuildCycleDays(std::string_view lifecycleJson,
                                                                  std::string_view expectedId,
                                                                  platform::DateTime seasonStart,
                                                                  platform::DateTime seasonEnd);
    // The first valid cycle day in list order whose range holds now (both ends inclusive).
    static bool TryGetCycleDayAt(std::string_view lifecycleJson, std::string_view expectedId,
                                 platform::DateTime seasonStart, platform::DateTime seasonEnd,
                                 platform::DateTime now, CardGuaranteedPackCycleDay& cycleDay);
    // False only when the stored key and anchor are this season's and this cycle day's: a key
    // from an earlier season may open again.
    static bool CanActivateCycleDay(const CardGuaranteedPackCycleDay& cycleDay,
                                    std::string_view lastActivatedKey, int64_t lastActivatedAnchorTicks,
                                    platform::DateTime seasonStart);
    // activatedAt + duration, capped at the season end.
    static platform::DateTime GetActiveEnd(platform::DateTime activatedAt, platform::TimeSpan duration,
                                           platform::DateTime seasonEnd);
    // activeStart <= now < activeEnd.
    static bool IsActiveWindowOpen(platform::DateTime activeStart, platform::DateTime activeEnd,
                                   platform::DateTime now);
    // 00:00:00 on the first day of the season start's month, same kind.
    static platform::DateTime GetSeasonMonthAnchor(platform::DateTime seasonStart);

    static bool TryParseSeasonMonthDay(std::string_view text, int32_t& monthIndex, int32_t& day);
    static bool TryParseDuration(std::string_view text, platform::TimeSpan& duration);
    static bool TryParsePositiveInt(std::string_view text, int32_t& value);
    static bool TryResolveSeasonDate(platform::DateTime seasonStart, int32_t monthIndex, int32_t day,
                                     platform::DateTime& date);
    // The parsed text from the cache, parsing it on first sight; null when unreadable.
    static const LifecycleData* TryGetLifecycleData(std::string_view lifecycleJson);

    // Forgets the parse cache (tests; a new run).
    static void ClearCache();
    // How many texts were parsed since the last ClearCache (tests of the once-per-text rule).
    static int32_t ParseCount();
};

PLATFORM_RECORD(CardGuaranteedPackSchedule::CycleData, startEventTime, duration)
PLATFORM_RECORD(CardGuaranteedPackSchedule::LifecycleData, eventId, cycles)
