/*
 * Turns a lifecycle text into the day window that holds a given time. Every TryGetActiveWindow
 * overload drops empty ids and ends in TryGetActiveWindowCore, which gets the parsed record from
 * the cache or the parser, checks its event id, brings now into the schedule's time base and tries
 * the windows for now's year. Failures at any stage come back as false with both outputs reset.
 * The only shared state is the cache, which is used without a lock.
 */
#include "events/cards/card_rush/CardRushLifecycleSchedule.h"

#include <exception>
#include <limits>
#include <map>
#include <utility>

using platform::DateTime;
using platform::DateTimeKind;

namespace {

// Keeps the whole text, since a hit is decided by comparing it. The record is const and shared, so
// a pointer handed out earlier stays valid after the entry is replaced.
struct CacheEntry {
    std::string text;
    std::shared_ptr<const CardRushLifecycleSchedule::LifecycleData> data;
};

// Lifecycle kind (the accepted ids, joined) -> the last text read for it.
std::map<std::string, CacheEntry, std::less<>>& LifecycleDataCache() {
    static std::map<std::string, CacheEntry, std::less<>> cache;
    return cache;
}

// Ending each id with the separator keeps lists apart: without it, "ab","c" and "a","bc" would
// share a slot. Order and repeats count too, and an empty list gives the empty slot.
std::string SlotOf(const std::vector<std::string>& acceptedEventIds) {
    std::string slot;
    for (const std::string& id : acceptedEventIds) {
        // A unit separator cannot occur in an id read from JSON text without an escape.
        slot += id;
        slot += '\x1f';
    }
    return slot;
}

// Catches texts such as "{}" that parse without error but fill no field.
bool IsEmpty(const CardRushLifecycleSchedule::LifecycleData& data) {
    return data.eventId.empty() && data.cycles.empty() && data.startEventTime.empty() && data.endEventTime.empty();
}

// Dropping empty ids matters: the default argument is an empty view, and it must become an empty
// list, which accepts any event, rather than an id that only an empty eventId matches.
std::vector<std::string> Ids(std::initializer_list<std::string_view> ids) {
    std::vector<std::string> result;
    for (std::string_view id : ids)
        if (!id.empty()) result.emplace_back(id);
    return result;
}

}  // namespace

bool CardRushLifecycleSchedule::TryGetActiveWindow(std::string_view json, DateTime now, DateTime& start,
                                                   DateTime& end, bool useUtc, std::string_view acceptedEventId) {
    return TryGetActiveWindowCore(json, now, useUtc, Ids({acceptedEventId}), start, end);
}

bool CardRushLifecycleSchedule::TryGetActiveWindow(std::string_view json, DateTime now, DateTime& start,
                                                   DateTime& end, bool useUtc, std::string_view acceptedEventId,
                                                   std::string_view secondAcceptedEventId) {
    return TryGetActiveWindowCore(json, now, useUtc, Ids({acceptedEventId, secondAcceptedEventId}), start, end);
}

bool CardRushLifecycleSchedule::TryGetActiveWindow(std::string_view json, DateTime now, DateTime& start,
                                                   DateTime& end, bool useUtc,
                                                   const std::vector<std::string>& acceptedEventIds) {
    std::vector<std::string> ids;
    for (const std::string& id : acceptedEventIds)
        if (!id.empty()) ids.push_back(id);
    return TryGetActiveWindowCore(json, now, useUtc, ids, start, end);
}

bool CardRushLifecycleSchedule::TryGetActiveWindowCore(std::string_view json, DateTime now, bool useUtc,
                                                       const std::vector<std::string>& acceptedEventIds,
                                                       DateTime& start, DateTime& end) {
    start = DateTime();
    end = DateTime();
    const auto data = TryGetLifecycleData(json, acceptedEventIds);
    // The id is checked after the cache, so a text with a foreign id is still cached but refused
    // on each call.
    if (!data || !IsAcceptedEventId(data->eventId, acceptedEventIds)) return false;
    const DateTime at = useUtc ? ToUtcScheduleTime(now) : now;
    // The year comes from the converted time. At 00:30 on January 1 in a UTC+2 zone it is still
    // December 31 in UTC, so the windows are built for the old year.
    const int32_t year = at.Year();
    DateTime foundStart;
    DateTime foundEnd;
    // A non-empty cycles list wins outright: if none of its cycles holds now, the single pair is
    // not tried.
    const bool found = data->cycles.empty()
                           ? TryFindActiveCycle(data->startEventTime, data->endEventTime, year, at, useUtc, foundStart,
                                                foundEnd)
                           : TryFindActiveCycle(data->cycles, year, at, useUtc, foundStart, foundEnd);
    if (!found) return false;
    start = ToOutputTime(foundStart, useUtc);
    end = ToOutputTime(foundEnd, useUtc);
    return true;
}

std::shared_ptr<const CardRushLifecycleSchedule::LifecycleData> CardRushLifecycleSchedule::TryGetLifecycleData(
    std::string_view json, const std::vector<std::string>& acceptedEventIds) {
    if (json.empty()) return nullptr;
    auto& cache = LifecycleDataCache();
    const std::string slot = SlotOf(acceptedEventIds);
    const auto it = cache.find(slot);
    // Both the slot and the exact text must match, so even a change in spacing parses the text
    // again.
    if (it != cache.end() && it->second.text == json) return it->second.data;
    std::shared_ptr<LifecycleData> parsed;
    try {
        parsed = std::make_shared<LifecycleData>(platform::JsonUtility::FromJson<LifecycleData>(json));
    } catch (const std::exception&) {
        // The slot's earlier entry stays as it was, so going back to the previous text needs no
        // parsing. The bad text itself is parsed again on each call.
        return nullptr;
    }
    if (IsEmpty(*parsed)) return nullptr;
    // Copies the text, because the view may point to a string that ends with the caller.
    cache[slot] = CacheEntry{std::string(json), parsed};
    return parsed;
}

bool CardRushLifecycleSchedule::IsAcceptedEventId(std::string_view eventId,
                                                  const std::vector<std::string>& acceptedEventIds) {
    if (acceptedEventIds.empty()) return true;
    for (const std::string& id : acceptedEventIds)
        if (id == eventId) return true;
    return false;
}

DateTime CardRushLifecycleSchedule::ToUtcScheduleTime(DateTime value) {
    if (value.Kind() == DateTimeKind::Unspecified) return DateTime::SpecifyKind(value, DateTimeKind::Utc);
    return value.ToUniversalTime();
}

bool CardRushLifecycleSchedule::TryFindActiveCycle(const std::string& startEventTime, const std::string& endEventTime,
                                                   int32_t year, DateTime now, bool useUtc, DateTime& start,
                                                   DateTime& end) {
    DateTime s;
    DateTime e;
    if (!TryBuildWindow(startEventTime, endEventTime, year, useUtc, s, e)) return false;
    // Both bounds belong to the window: "6-18" to "6-18" holds June 18 from 00:00:00 up to and
    // including 23:59:59.
    if (now < s || now > e) return false;
    start = s;
    end = e;
    return true;
}

bool CardRushLifecycleSchedule::TryFindActiveCycle(const std::vector<CycleData>& cycles, int32_t year, DateTime now,
                                                   bool useUtc, DateTime& start, DateTime& end) {
    // Where cycles overlap, list order decides: with "6-16" to "6-23" listed before "6-18" to
    // "6-18", June 18 gives the longer window.
    for (const CycleData& cycle : cycles)
        if (TryFindActiveCycle(cycle.startEventTime, cycle.endEventTime, year, now, useUtc, start, end)) return true;
    return false;
}

bool CardRushLifecycleSchedule::TryBuildWindow(const std::string& startEventTime, const std::string& endEventTime,
                                               int32_t year, bool useUtc, DateTime& start, DateTime& end) {
    int32_t startMonth = 0;
    int32_t startDay = 0;
    int32_t endMonth = 0;
    int32_t endDay = 0;
    if (!TryParseMonthDay(startEventTime, startMonth, startDay) || !TryParseMonthDay(endEventTime, endMonth, endDay))
        return false;
    // Must come before the dates are built, since parsing lets through days that the month lacks.
    // "2-30" fails here in every year, "2-29" only outside leap years.
    if (!IsValidDay(year, startMonth, startDay) || !IsValidDay(year, endMonth, endDay)) return false;
    const DateTimeKind kind = useUtc ? DateTimeKind::Utc : DateTimeKind::Local;
    start = DateTime(year, startMonth, startDay, 0, 0, 0, kind);
    end = DateTime(year, endMonth, endDay, 23, 59, 59, kind);
    // For 2024, "12-30" to "1-2" first gives an end of January 2, 2024, before the start, so the
    // end moves to January 2, 2025.
    if (end < start) {
        // 29 February of a leap year has no day in the next year: the window ends on 28 February.
        end = end.AddYears(1);
    }
    return true;
}

DateTime CardRushLifecycleSchedule::ToOutputTime(DateTime value, bool useUtc) {
    return useUtc ? value.ToLocalTime() : value;
}

bool CardRushLifecycleSchedule::TryParseMonthDay(std::string_view text, int32_t& month, int32_t& day) {
    month = 0;
    day = 0;
    const size_t dash = text.find('-');
    // Refuses "618", "-18" and "6-". A second dash, as in "6-18-2", stays in the day part and
    // fails the digit test below.
    if (dash == std::string_view::npos || dash == 0 || dash + 1 == text.size()) return false;
    int32_t m = 0;
    int32_t d = 0;
    if (!TryParsePositiveInt(text.substr(0, dash), m) || !TryParsePositiveInt(text.substr(dash + 1), d)) return false;
    // A coarse range only, as the year is not known here: "2-31" passes and is left to IsValidDay.
    if (m < 1 || m > 12 || d < 1 || d > 31) return false;
    month = m;
    day = d;
    return true;
}

bool CardRushLifecycleSchedule::IsValidDay(int32_t year, int32_t month, int32_t day) {
    // Year and month are checked first so that DaysInMonth is asked only about real months.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
    return day <= DateTime::DaysInMonth(year, month);
}

bool CardRushLifecycleSchedule::TryParsePositiveInt(std::string_view text, int32_t& value) {
    value = 0;
    if (text.empty()) return false;
    int64_t result = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        result = result * 10 + (c - '0');
        // Testing after each digit keeps the 64-bit sum from overflowing however long the text is:
        // it is at most 2147483647 before the next digit is added. "2147483648" is refused.
        if (result > std::numeric_limits<int32_t>::max()) return false;
    }
    value = static_cast<int32_t>(result);
    return true;
}

// Counts slots, not texts: starting empty, reading both birthday lifecycles gives 2, however often
// their texts change.
size_t CardRushLifecycleSchedule::CacheSize() { return LifecycleDataCache().size(); }

// Records still held by callers live on through their shared pointers; the next read of each kind
// parses again.
void CardRushLifecycleSchedule::ClearCache() { LifecycleDataCache().clear(); }
