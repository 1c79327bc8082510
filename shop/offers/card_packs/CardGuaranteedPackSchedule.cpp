/*
 * Reads lifecycle text into month, day and duration numbers, then resolves them against whatever
 * season bounds the caller passes in. Parsed texts sit in one process-wide cache, while calendar
 * days are worked out afresh on each call, since they depend on the season and the clock. Two
 * roads lead to a cycle day: building the list parses the copied cycle strings again, while
 * looking up the day for a given moment uses the numbers kept in the cache. Both end in
 * BuildResolved, so they agree on which days exist. Opening a window is then a separate pair of
 * questions: whether the day was used already, and when the window ends.
 */
#include "shop/offers/card_packs/CardGuaranteedPackSchedule.h"

#include <cctype>
#include <cmath>
#include <exception>
#include <limits>
#include <map>
#include <memory>

#include "platform/engine/Debug.h"
#include "platform/text/NumberFormat.h"

namespace {

using platform::DateTime;
using platform::TimeSpan;

// One entry per distinct text; null marks a text that did not parse. The map owns stable nodes,
// so the pointers handed out stay valid until ClearCache.
// A cycle's texts read once with its lifecycle, so the lookups repeated on every home entry and
// tap only do the calendar work.
struct ParsedCycle {
    bool monthDayOk = false;
    bool durationOk = false;
    int32_t monthIndex = 0;
    int32_t day = 0;
    TimeSpan duration;
};
// parsed runs parallel to data->cycles, with the same length and order, and is empty when data is
// null. TryGetCycleDayAt indexes both with one counter, so neither list may change alone.
struct Entry {
    std::unique_ptr<CardGuaranteedPackSchedule::LifecycleData> data;
    std::vector<ParsedCycle> parsed;
};
struct Cache {
    // The transparent comparison lets find take a string_view, so a cache hit builds no
    // std::string.
    std::map<std::string, Entry, std::less<>> entries;
    int32_t parses = 0;
};
// Built on first use and shared by all callers, with no lock around it.
Cache& TheCache() {
    static Cache cache;
    return cache;
}

// The cast to unsigned char matters because std::isspace is undefined for negative values, which
// bytes outside ASCII can be where char is signed.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

}  // namespace

// Built from the parsed numbers, not the configured text, so "02-10" and "2-10" give the same key
// "2-10" and a used day stays used when only its spelling changes.
std::string CardGuaranteedPackCycleDay::Key() const {
    return std::to_string(SeasonMonthIndex) + "-" + std::to_string(DayOfMonth);
}

namespace {

const Entry& CachedEntry(std::string_view lifecycleJson) {
    Cache& cache = TheCache();
    if (auto found = cache.entries.find(lifecycleJson); found != cache.entries.end()) return found->second;
    // Counted before the attempt, so unreadable texts count as parses too.
    ++cache.parses;
    std::unique_ptr<CardGuaranteedPackSchedule::LifecycleData> parsed;
    try {
        parsed = std::make_unique<CardGuaranteedPackSchedule::LifecycleData>(
            platform::JsonUtility::FromJson<CardGuaranteedPackSchedule::LifecycleData>(lifecycleJson));
    } catch (const std::exception& error) {
        platform::Debug::LogWarning(std::string("[CardGuaranteedPack] lifecycle could not be read: ") +
                                    error.what());
        parsed.reset();
    }
    // The slot is made even after a failed parse. Its null data is what stops the same bad text
    // from being parsed and warned about again on the next call.
    Entry& slot = cache.entries[std::string(lifecycleJson)];
    if (parsed) {
        for (const CardGuaranteedPackSchedule::CycleData& cycle : parsed->cycles) {
            ParsedCycle p;
            p.monthDayOk =
                CardGuaranteedPackSchedule::TryParseSeasonMonthDay(cycle.startEventTime, p.monthIndex, p.day);
            p.durationOk = CardGuaranteedPackSchedule::TryParseDuration(cycle.duration, p.duration);
            // Pushed even when a text did not parse, with its flags left false; skipping it would
            // shift later cycles onto the wrong numbers.
            slot.parsed.push_back(p);
        }
    }
    slot.data = std::move(parsed);
    return slot;
}

void LogMonthDayError(const CardGuaranteedPackSchedule::CycleData& cycle) {
    platform::Debug::LogError("[CardGuaranteedPack] startEventTime sai format: '" + cycle.startEventTime +
                              "'");
}

void LogDurationError(const CardGuaranteedPackSchedule::CycleData& cycle) {
    platform::Debug::LogError("[CardGuaranteedPack] duration sai format ở cycle '" + cycle.startEventTime +
                              "': '" + cycle.duration + "'");
}

// Steps 4 to 6 of building a cycle day, from texts already read.
bool BuildResolved(int32_t monthIndex, int32_t day, TimeSpan duration, DateTime seasonStart,
                   DateTime seasonEnd, CardGuaranteedPackCycleDay& cycleDay) {
    DateTime date;
    // Quietly refuses days the calendar lacks, which the parsers let through because they do not
    // know the month's length.
    if (!CardGuaranteedPackSchedule::TryResolveSeasonDate(seasonStart, monthIndex, day, date)) return false;
    DateTime dayEnd;
    try {
        dayEnd = date.AddDays(1).AddSeconds(-1);
    } catch (const std::exception&) {
        return false;
    }
    if (dayEnd < seasonStart || date > seasonEnd) return false;
    // Clips the day to the season. With a season starting on 10 March at 15:00, "1-10" may open
    // from 15:00 to 23:59:59 rather than from midnight.
    const DateTime activationStart = date > seasonStart ? date : seasonStart;
    const DateTime activationEnd = dayEnd < seasonEnd ? dayEnd : seasonEnd;
    // Catches bounds in reverse order within one day: a start at 18:00 and an end at 09:00 pass
    // the overlap test above, yet leave no time between them.
    if (activationEnd < activationStart) return false;
    cycleDay.SeasonMonthIndex = monthIndex;
    cycleDay.DayOfMonth = day;
    cycleDay.ActivationStart = activationStart;
    cycleDay.ActivationEnd = activationEnd;
    cycleDay.Duration = duration;
    return true;
}

}  // namespace

const CardGuaranteedPackSchedule::LifecycleData* CardGuaranteedPackSchedule::TryGetLifecycleData(
    std::string_view lifecycleJson) {
    return CachedEntry(lifecycleJson).data.get();
}

bool CardGuaranteedPackSchedule::TryGetCycles(std::string_view lifecycleJson, std::string_view expectedId,
                                              std::vector<CycleData>& cycles) {
    // Cleared before any check, so a failed call never leaves the caller with an earlier list.
    cycles.clear();
    if (lifecycleJson.empty()) return false;
    const LifecycleData* data = TryGetLifecycleData(lifecycleJson);
    if (!data) return false;
    if (!expectedId.empty() && !data->eventId.empty() && data->eventId != expectedId) {
        platform::Debug::LogWarning("[CardGuaranteedPack] lifecycle eventId mismatch: expected '" +
                                    std::string(expectedId) + "', got '" + data->eventId + "'");
        return false;
    }
    if (data->cycles.empty()) return false;
    // A copy, so the caller's list outlives ClearCache.
    cycles = data->cycles;
    return true;
}

// Signs, spaces and decimal points are refused, but "0" passes with value 0; callers that need at
// least 1 check it themselves.
bool CardGuaranteedPackSchedule::TryParsePositiveInt(std::string_view text, int32_t& value) {
    value = 0;
    if (text.empty()) return false;
    // 64 bits wide so that the limit test can see the excess: 2147483647 passes, and 2147483648 is
    // refused instead of wrapping. Testing after each digit keeps the sum small however long the
    // text is.
    int64_t accumulated = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        accumulated = accumulated * 10 + (c - '0');
        // A longer run of digits is no calendar value; refuse it rather than wrap.
        if (accumulated > std::numeric_limits<int32_t>::max()) return false;
    }
    value = static_cast<int32_t>(accumulated);
    return true;
}

// Splits at the first dash, so "2-10" gives 2 and 10, while "2-1-0" fails because "1-0" is not all
// digits. Both outputs stay 0 unless the whole text is good.
bool CardGuaranteedPackSchedule::TryParseSeasonMonthDay(std::string_view text, int32_t& monthIndex,
                                                        int32_t& day) {
    monthIndex = 0;
    day = 0;
    const size_t dash = text.find('-');
    if (dash == std::string_view::npos || dash == 0 || dash == text.size() - 1) return false;
    int32_t month = 0;
    int32_t dayOfMonth = 0;
    if (!TryParsePositiveInt(text.substr(0, dash), month) ||
        !TryParsePositiveInt(text.substr(dash + 1), dayOfMonth))
        return false;
    // The month has no upper limit because it counts from the season's first month; 13 means the
    // same month a year later.
    if (month < 1 || dayOfMonth < 1 || dayOfMonth > 31) return false;
    monthIndex = month;
    day = dayOfMonth;
    return true;
}

bool CardGuaranteedPackSchedule::TryParseDuration(std::string_view text, TimeSpan& duration) {
    duration = TimeSpan::Zero();
    if (text.empty()) return false;
    text = Trim(text);
    char unit = 'h';
    if (!text.empty()) {
        const char last = static_cast<char>(std::tolower(static_cast<unsigned char>(text.back())));
        if (last == 'd' || last == 'h' || last == 'm' || last == 's') {
            unit = last;
            text.remove_suffix(1);
        }
    }
    float value = 0;
    if (!platform::TryParseSingle(text, value, platform::NumberStyles::Float,
                                  platform::CultureInfo::InvariantCulture()))
        return false;
    // "inf" parses as a float; no window lasts forever, and the span could not hold it.
    if (!(value > 0) || !std::isfinite(value)) return false;
    try {
        switch (unit) {
            case 'd':
                duration = TimeSpan::FromDays(value);
                break;
            case 'm':
                duration = TimeSpan::FromMinutes(value);
                break;
            case 's':
                duration = TimeSpan::FromSeconds(value);
                break;
            default:
                duration = TimeSpan::FromHours(value);
                break;
        }
    } catch (const std::exception&) {
        duration = TimeSpan::Zero();
        return false;
    }
    // A tiny positive number can still come to a zero span, which would make a window that ends
    // the moment it starts.
    return duration > TimeSpan::Zero();
}

DateTime CardGuaranteedPackSchedule::GetSeasonMonthAnchor(DateTime seasonStart) {
    return DateTime(seasonStart.Year(), seasonStart.Month(), 1, seasonStart.Kind());
}

bool CardGuaranteedPackSchedule::TryResolveSeasonDate(DateTime seasonStart, int32_t monthIndex, int32_t day,
                                                      DateTime& date) {
    if (monthIndex < 1 || day < 1) return false;
    try {
        // Months are added to the first of the month, a day every month has, and the wanted day is
        // checked afterwards. For a season starting on 15 November, "3-10" goes from 1 November to
        // 1 January and gives 10 January of the next year.
        const DateTime target = GetSeasonMonthAnchor(seasonStart).AddMonths(monthIndex - 1);
        if (day > DateTime::DaysInMonth(target.Year(), target.Month())) return false;
        date = DateTime(target.Year(), target.Month(), day, seasonStart.Kind());
        return true;
    } catch (const std::exception&) {
        // A month index that runs past the calendar's last year.
        return false;
    }
}

bool CardGuaranteedPackSchedule::TryBuildCycleDay(const CycleData* cycle, DateTime seasonStart,
                                                  DateTime seasonEnd, CardGuaranteedPackCycleDay& cycleDay) {
    if (!cycle) return false;
    int32_t monthIndex = 0;
    int32_t day = 0;
    // The day is read before the duration, so a cycle with both texts malformed logs just the
    // first error.
    if (!TryParseSeasonMonthDay(cycle->startEventTime, monthIndex, day)) {
        LogMonthDayError(*cycle);
        return false;
    }
    TimeSpan duration;
    if (!TryParseDuration(cycle->duration, duration)) {
        LogDurationError(*cycle);
        return false;
    }
    return BuildResolved(monthIndex, day, duration, seasonStart, seasonEnd, cycleDay);
}

std::vector<CardGuaranteedPackCycleDay> CardGuaranteedPackSchedule::BuildCycleDays(
    std::string_view lifecycleJson, std::string_view expectedId, DateTime seasonStart, DateTime seasonEnd) {
    std::vector<CardGuaranteedPackCycleDay> days;
    std::vector<CycleData> cycles;
    if (!TryGetCycles(lifecycleJson, expectedId, cycles)) return days;
    for (const CycleData& cycle : cycles) {
        CardGuaranteedPackCycleDay day;
        // Two cycles naming the same day both stay in the list; a failed one is skipped without
        // stopping the rest.
        if (TryBuildCycleDay(&cycle, seasonStart, seasonEnd, day)) days.push_back(day);
    }
    return days;
}

// Works on the cached entry directly, with no copy of the cycles. Malformed cycles log on each
// call, but only those listed before the match, and cycleDay is written only on success.
bool CardGuaranteedPackSchedule::TryGetCycleDayAt(std::string_view lifecycleJson, std::string_view expectedId,
                                                  DateTime seasonStart, DateTime seasonEnd, DateTime now,
                                                  CardGuaranteedPackCycleDay& cycleDay) {
    if (lifecycleJson.empty()) return false;
    const Entry& entry = CachedEntry(lifecycleJson);
    const LifecycleData* data = entry.data.get();
    if (!data) return false;
    if (!expectedId.empty() && !data->eventId.empty() && data->eventId != expectedId) {
        platform::Debug::LogWarning("[CardGuaranteedPack] lifecycle eventId mismatch: expected '" +
                                    std::string(expectedId) + "', got '" + data->eventId + "'");
        return false;
    }
    for (size_t i = 0; i < data->cycles.size(); ++i) {
        const ParsedCycle& p = entry.parsed[i];
        if (!p.monthDayOk) {
            LogMonthDayError(data->cycles[i]);
            continue;
        }
        if (!p.durationOk) {
            LogDurationError(data->cycles[i]);
            continue;
        }
        CardGuaranteedPackCycleDay day;
        if (!BuildResolved(p.monthIndex, p.day, p.duration, seasonStart, seasonEnd, day)) continue;
        if (now < day.ActivationStart || now > day.ActivationEnd) continue;
        cycleDay = day;
        return true;
    }
    return false;
}

bool CardGuaranteedPackSchedule::CanActivateCycleDay(const CardGuaranteedPackCycleDay& cycleDay,
                                                     std::string_view lastActivatedKey,
                                                     int64_t lastActivatedAnchorTicks, DateTime seasonStart) {
    // Keys such as "2-10" recur each season, so the anchor tells seasons apart. Moving the season
    // start within its month leaves the anchor as it was, and the used day stays used.
    if (lastActivatedAnchorTicks != GetSeasonMonthAnchor(seasonStart).Ticks()) return true;
    return lastActivatedKey != cycleDay.Key();
}

// Compares the duration with the time left before adding, so the sum cannot overflow. A 24-hour
// window activated at 22:00, with the season ending at 10:00 the next day, ends at 10:00. If
// activatedAt is already past the season end, the result lies before it and the window is never
// open.
DateTime CardGuaranteedPackSchedule::GetActiveEnd(DateTime activatedAt, TimeSpan duration,
                                                  DateTime seasonEnd) {
    // A sum past the calendar's end is past any season end too.
    if (duration.Ticks() > seasonEnd.Ticks() - activatedAt.Ticks()) return seasonEnd;
    const DateTime end = activatedAt + duration;
    return end > seasonEnd ? seasonEnd : end;
}

bool CardGuaranteedPackSchedule::IsActiveWindowOpen(DateTime activeStart, DateTime activeEnd, DateTime now) {
    // The end is exclusive, unlike a cycle day's: a 24-hour window activated at 10:00:00 is closed
    // at exactly 10:00:00 the next day.
    return activeStart <= now && now < activeEnd;
}

void CardGuaranteedPackSchedule::ClearCache() {
    // Destroys the entries, so pointers from TryGetLifecycleData must not be kept across this
    // call.
    TheCache().entries.clear();
    TheCache().parses = 0;
}

int32_t CardGuaranteedPackSchedule::ParseCount() {
    return TheCache().parses;
}
