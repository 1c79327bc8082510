/*
 * Turns remote configuration texts into event windows in local time and answers questions about
 * them. UpdateEventCycleFromServer goes through the remote keys and sends each text to the parser
 * for the single or the repeatable form. Month-day texts carry no year, so parsing places them in
 * the present one and handles windows that cross the year end. Valid results go into one table per
 * form, under the event id found inside the text, and the Find and HasGet methods read only these
 * tables. They therefore find nothing until an update has succeeded.
 */
#include "events/EventCycleRemoteLifecycles.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <optional>
#include <stdexcept>

#include "events/EventCycleManager.h"
#include "framework/time/CalendarEnd.h"
#include "framework/util/LogUtils.h"
#include "platform/engine/Debug.h"
#include "platform/json/Json.h"
#include "platform/time/TimeSpan.h"
#include "remote_config/CV_Data.h"

namespace {

constexpr platform::Color kMagenta{1.f, 0.f, 1.f, 1.f};

// The numbers are not checked against the calendar here: 13-40 parses, and fails only when a date
// is built from it.
struct MonthDay {
    int32_t month = 0;
    int32_t day = 0;
};

// A piece of a month-day text: surrounding blanks, an optional sign and decimal digits.
int32_t ParsePiece(std::string_view piece) {
    size_t b = 0, e = piece.size();
    while (b < e && std::isspace(static_cast<unsigned char>(piece[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(piece[e - 1]))) --e;
    piece = piece.substr(b, e - b);
    bool negative = false;
    if (!piece.empty() && (piece[0] == '+' || piece[0] == '-')) {
        negative = piece[0] == '-';
        piece.remove_prefix(1);
    }
    // Catches texts such as "12-" or " - 4". This exception and the ones below end in the catch of
    // the two Parse methods, which reject the whole text.
    if (piece.empty()) throw std::invalid_argument("empty month-day piece");
    int64_t value = 0;
    for (char c : piece) {
        if (c < '0' || c > '9') throw std::invalid_argument("month-day piece is not an integer");
        value = value * 10 + (c - '0');
        // Checked after each digit, so the value is at most INT32_MAX before it is multiplied by
        // ten, and the 64-bit number cannot overflow however long the text is.
        if (value > INT32_MAX) throw std::invalid_argument("month-day piece out of range");
    }
    return static_cast<int32_t>(negative ? -value : value);
}

// "12-20", "7-4", " 07 - 04 ": the first two pieces at "-", further pieces ignored.
MonthDay ParseMonthDay(std::string_view text) {
    const size_t dash = text.find('-');
    if (dash == std::string_view::npos) throw std::invalid_argument("month-day without '-'");
    std::string_view rest = text.substr(dash + 1);
    // Cutting at the next dash also means that "12--5" leaves an empty day, which ParsePiece
    // rejects, rather than a negative one.
    const size_t next = rest.find('-');
    if (next != std::string_view::npos) rest = rest.substr(0, next);
    return MonthDay{ParsePiece(text.substr(0, dash)), ParsePiece(rest)};
}

// Midnight of the date read as UTC, shown in device-local time; an impossible date throws.
platform::DateTime LocalMidnightOfUtcDate(int32_t year, MonthDay md) {
    // For 12-20 a device at UTC+3 gets 20 December 03:00 and one at UTC-5 gets 19 December 19:00:
    // the same moment everywhere, under different local dates. 02-29 throws in a year without that
    // day.
    return platform::DateTime(year, md.month, md.day, platform::DateTimeKind::Utc).ToLocalTime();
}

// Steps 3 to 5 shared by both forms: the first day's midnight and the last day's final second.
// False when the window crosses the end of the calendar's last year, which has no next year: its
// end then stands at the calendar's last moment.
bool ResolveWindow(int32_t year, std::string_view startText, std::string_view endText,
                   platform::DateTime& start, platform::DateTime& end) {
    start = LocalMidnightOfUtcDate(year, ParseMonthDay(startText));
    // The last day counts in full: 12-26 ends at 23:59:59 UTC of that day, then shown in local
    // time.
    end = LocalMidnightOfUtcDate(year, ParseMonthDay(endText)) + platform::TimeSpan(23, 59, 59);
    if (end < start) {
        // A window across the year end. The day of the *local* end is carried into next year at
        // midnight UTC, without the final second added again: east of UTC the end lands a day
        // after the configured last day, west of UTC on it (a day lost). Kept as agreed with the
        // operators' existing values; the remote windows are tuned to it.
        const MonthDay local{end.Month(), end.Day()};
        if (year >= 9999) {
            end = CalendarEnd::LastMoment(start);
            return false;
        }
        // For 12-20 to 01-05 in 2024 at UTC+3, the first end is 6 January 2024 02:59:59 local. Its
        // local day, the 6th, is carried over, so the end becomes 6 January 2025 00:00 UTC, or
        // 03:00 local.
        end = LocalMidnightOfUtcDate(year + 1, local);
    }
    return true;
}

void LogPastTheCalendar(const std::string& eventId, std::string_view startText, std::string_view endText,
                        platform::DateTime end) {
    platform::Debug::LogError("[EventCycle] " + eventId + ": the remote window " + std::string(startText) +
                              ".." + std::string(endText) + " ends past the calendar's end; it stands at " +
                              end.ToString("O"));
}

// The parsed document, or none when it is not an object with an "eventId" text.
std::optional<platform::JsonDocument> ParseObjectWithEventId(std::string_view text) {
    auto doc = platform::TryParseJson(text);
    if (!doc || !doc->is_object()) return std::nullopt;
    // The tables are keyed by this id, so a text without one could not be found again by its
    // event.
    if (!platform::TryGetString(*doc, "eventId")) return std::nullopt;
    return doc;
}

// Tells only that an entry exists, not that its window holds the present.
template <class Data>
bool HasEntry(const std::map<std::string, Data>& table, const char* eventId) {
    return table.find(eventId) != table.end();
}

}  // namespace

// Failures derived from std::exception do not reach the caller; they give a default object, and
// the caller tests isValid. The window is placed by the clock that the manager gives for this
// event, so the id has to be read before the year is known.
EventCycleRemoteSingleData EventCycleRemoteSingleData::Parse(std::string_view text) {
    try {
        if (!ParseObjectWithEventId(text)) return {};
        EventCycleRemoteSingleData data = platform::JsonUtility::FromJson<EventCycleRemoteSingleData>(text);
        const platform::DateTime now = EventCycleManager::GetNowForEvent(data.eventId);
        // This year is only a first guess. Take 12-20 to 01-05, read in UTC on 3 January 2025:
        // ResolveWindow gives 20 December 2025 to 5 January 2026. One year earlier that end is 5
        // January 2025, still after now, so both ends move back and the window that is running is
        // found.
        const int32_t year = now.Year();
        platform::DateTime start, end;
        if (!ResolveWindow(year, data.startEventTime, data.endEventTime, start, end)) {
            // The last year's own year-end window: the one that began the year before may still
            // hold the present; else the window lasts to the calendar's end.
            platform::DateTime earlierStart, earlierEnd;
            // The answer can be ignored: the failing case needs year 9999, and this call asks for
            // the year before.
            ResolveWindow(year - 1, data.startEventTime, data.endEventTime, earlierStart, earlierEnd);
            if (now < earlierEnd) {
                start = earlierStart;
                end = earlierEnd;
            } else {
                LogPastTheCalendar(data.eventId, data.startEventTime, data.endEventTime, end);
            }
        } else if (now < end.AddYears(-1)) {
            // The present lies in the part of a year-end window that began last year.
            start = start.AddYears(-1);
            end = end.AddYears(-1);
        }
        LogUtils::Log(
            "parse event: " + data.eventId + ". start=" + start.ToString() + ", end=" + end.ToString(),
            kMagenta);
        // Set only once the window has been resolved, so a valid object has both of its times.
        data.isValid = true;
        data.StartTimeEvent = start;
        data.EndTimeEvent = end;
        return data;
    } catch (const std::exception&) {
        return {};
    }
}

// All cycles stand or fall together: one malformed month-day throws and the whole text is
// rejected, including the cycles resolved before it. The year comes from the device clock.
EventCycleRemoteRepeatableData EventCycleRemoteRepeatableData::Parse(std::string_view text) {
    try {
        const int32_t year = platform::DateTime::Now().Year();
        if (!ParseObjectWithEventId(text)) return {};
        EventCycleRemoteRepeatableData data =
            platform::JsonUtility::FromJson<EventCycleRemoteRepeatableData>(text);
        // The times are written into the cycles themselves, which keep the order of the text.
        // FindIndexOfLifeCycleEvent counts in that order.
        for (Cycle& cycle : data.cycles)
            if (!ResolveWindow(year, cycle.startEventTime, cycle.endEventTime, cycle.StartTimeEvent,
                               cycle.EndTimeEvent))
                LogPastTheCalendar(data.eventId, cycle.startEventTime, cycle.endEventTime,
                                   cycle.EndTimeEvent);
        LogUtils::Log("parse event: " + data.eventId, kMagenta);
        data.isValid = true;
        return data;
    } catch (const std::exception&) {
        return {};
    }
}

// Any key not named here is read in the single form, so a new key with a list of cycles has to be
// added to this test.
bool EventCycleRemoteLifecycles::IsSingleFormKey(std::string_view key) {
    return key != "summer_offer1_lifecycle" && key != "summer_offer2_lifecycle";
}

// The result of each key is ignored on purpose of the loop: one bad text is logged and the
// remaining keys are still read.
void EventCycleRemoteLifecycles::UpdateEventCycleFromServer() {
    for (const char* key : LifecycleRemoteKeys) {
        if (IsSingleFormKey(key))
            TryParseSingleEventCycleRemoteConfig(key);
        else
            TryParseRepeatEventCycleRemoteConfig(key);
    }
}

bool EventCycleRemoteLifecycles::TryParseSingleEventCycleRemoteConfig(const std::string& key) {
    // A key without a value goes through the same failure path as a malformed text.
    const std::optional<std::string> text = CV_Data::GetStringData(key);
    EventCycleRemoteSingleData data = EventCycleRemoteSingleData::Parse(text.value_or(std::string()));
    // Leaving here keeps the entry of an earlier successful update, so one bad text does not take
    // away a window already known.
    if (!data.isValid) {
        LogUtils::LogError("Error parse singleData: " + key);
        return false;
    }
    // Copied first, because the move on the next line may empty the id inside data. The table uses
    // this id and not the remote key, so of two texts with the same id the later one stays.
    const std::string eventId = data.eventId;
    singleEventCycle[eventId] = std::move(data);
    LogUtils::Log("Success parse singleData event cycle: " + eventId);
    return true;
}

// Works like the single form but fills the other table. An id may stand in both; FindCycleRemote
// then answers from the single one.
bool EventCycleRemoteLifecycles::TryParseRepeatEventCycleRemoteConfig(const std::string& key) {
    const std::optional<std::string> text = CV_Data::GetStringData(key);
    EventCycleRemoteRepeatableData data = EventCycleRemoteRepeatableData::Parse(text.value_or(std::string()));
    if (!data.isValid) {
        LogUtils::LogError("Error parse data: " + key);
        return false;
    }
    const std::string eventId = data.eventId;
    repeatableEventCycle[eventId] = std::move(data);
    LogUtils::Log("Success parse data event cycle: " + eventId);
    return true;
}

// A single window is returned as stored, even when it has passed. Among repeatable cycles the one
// holding now wins, then the nearest one ahead. With cycles on 1-10 June and 1-10 July, 5 June
// gives the first, 20 June the second, and 11 July gives false.
bool EventCycleRemoteLifecycles::FindCycleRemote(const std::string& eventId, platform::DateTime& start,
                                                 platform::DateTime& end) {
    // Both results are cleared first, so a false answer does not leave the caller's old values in
    // place.
    start = platform::DateTime();
    end = platform::DateTime();
    if (auto single = singleEventCycle.find(eventId); single != singleEventCycle.end()) {
        start = single->second.StartTimeEvent;
        end = single->second.EndTimeEvent;
        return true;
    }
    auto repeatable = repeatableEventCycle.find(eventId);
    if (repeatable == repeatableEventCycle.end()) return false;

    const platform::DateTime now = EventCycleManager::GetNowForEvent(eventId);
    // Pointers are sorted instead of the cycles, so the stored order, which
    // FindIndexOfLifeCycleEvent reports, stays as it is.
    std::vector<const EventCycleRemoteRepeatableData::Cycle*> ordered;
    for (const auto& cycle : repeatable->second.cycles) ordered.push_back(&cycle);
    // Where cycles overlap, the one with the earliest start is found first; with equal starts the
    // order of the text decides.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto* a, const auto* b) { return a->StartTimeEvent < b->StartTimeEvent; });
    const EventCycleRemoteRepeatableData::Cycle* found = nullptr;
    for (const auto* cycle : ordered)
        if (cycle->StartTimeEvent <= now && now < cycle->EndTimeEvent) {
            found = cycle;
            break;
        }
    if (!found)
        for (const auto* cycle : ordered)
            if (cycle->StartTimeEvent >= now) {
                found = cycle;
                break;
            }
    if (!found) return false;
    start = found->StartTimeEvent;
    end = found->EndTimeEvent;
    return true;
}

// Only repeatable events have a next start. The cycles are not sorted, so the whole list is
// searched for the smallest start after currentStart. With starts on 1 August, 1 June and 1 July,
// asking from 1 June gives 1 July.
bool EventCycleRemoteLifecycles::FindNextCycleStartRemote(const std::string& eventId,
                                                          platform::DateTime currentStart,
                                                          platform::DateTime& next) {
    next = platform::DateTime();
    auto repeatable = repeatableEventCycle.find(eventId);
    if (repeatable == repeatableEventCycle.end()) return false;
    bool found = false;
    for (const auto& cycle : repeatable->second.cycles) {
        if (cycle.StartTimeEvent > currentStart && (!found || cycle.StartTimeEvent < next)) {
            next = cycle.StartTimeEvent;
            found = true;
        }
    }
    return found;
}

// The index is the position in the text, not in time. It is 0 on failure as well as for the first
// cycle, so only the returned bool tells the two apart.
bool EventCycleRemoteLifecycles::FindIndexOfLifeCycleEvent(const std::string& eventId, int64_t unixSeconds,
                                                           int32_t& index) {
    index = 0;
    auto repeatable = repeatableEventCycle.find(eventId);
    if (repeatable == repeatableEventCycle.end()) return false;
    const auto& cycles = repeatable->second.cycles;
    for (size_t i = 0; i < cycles.size(); ++i) {
        const int64_t start = cycles[i].StartTimeEvent.ToUnixTimeSeconds();
        const int64_t end = cycles[i].EndTimeEvent.ToUnixTimeSeconds();
        // The end second is included here, unlike in FindCycleRemote, where a cycle is over at its
        // end. If cycles overlap, the first in the text wins.
        if (start <= unixSeconds && unixSeconds <= end) {
            index = static_cast<int32_t>(i);
            return true;
        }
    }
    return false;
}

bool EventCycleRemoteLifecycles::HasGetRemoteDataThanksGiving() {
    return HasEntry(singleEventCycle, "thanks_giving");
}
// The id differs from the method's name: the entry looked up is party_duties.
bool EventCycleRemoteLifecycles::HasGetRemoteDataUmbrella() {
    return HasEntry(singleEventCycle, "party_duties");
}
// Looks for birthday_box; the entry anniversary_1plus2 has its own check below.
bool EventCycleRemoteLifecycles::HasGetRemoteDataAnniversary() {
    return HasEntry(singleEventCycle, "birthday_box");
}
bool EventCycleRemoteLifecycles::HasGetRemoteDataHalloween() {
    return HasEntry(singleEventCycle, "hallo_ween");
}
bool EventCycleRemoteLifecycles::HasGetRemoteDataHalloweenIap() {
    return HasEntry(singleEventCycle, "halloween_iap");
}
bool EventCycleRemoteLifecycles::HasGetRemoteDataDazzlingDrop() {
    return HasEntry(singleEventCycle, "dazzling_drop");
}
bool EventCycleRemoteLifecycles::HasGetRemoteDataValentineIap() {
    return HasEntry(singleEventCycle, "valentine_iap_deal");
}
bool EventCycleRemoteLifecycles::HasGetRemoteDataWomenDayIap() {
    return HasEntry(singleEventCycle, "blooming_iap_gift");
}
bool EventCycleRemoteLifecycles::HasGetRemoteDataSpringDayIap() {
    return HasEntry(singleEventCycle, "spring_iap_gift");
}
bool EventCycleRemoteLifecycles::HasGetRemoteDataLaborDayIap() {
    return HasEntry(singleEventCycle, "laborday_1plus1");
}
bool EventCycleRemoteLifecycles::HasGetRemoteDataAnniversary1Plus2() {
    return HasEntry(singleEventCycle, "anniversary_1plus2");
}
// From here on the repeatable table is asked, so an entry with the same id in the single table
// does not count.
bool EventCycleRemoteLifecycles::HasGetRemoteDataChristmasEndless() {
    return HasEntry(repeatableEventCycle, "christmas_iap_endless");
}
bool EventCycleRemoteLifecycles::HasGetRemoteDataChristmasWishList() {
    return HasEntry(repeatableEventCycle, "christmas_iap_wishlist");
}
bool EventCycleRemoteLifecycles::HasGetRemoteDataChristmasBonus() {
    return HasEntry(repeatableEventCycle, "christmas_iap_bonus");
}
bool EventCycleRemoteLifecycles::HasGetRemoteDataChristmasMiniGame() {
    return HasEntry(repeatableEventCycle, "christmas_minigame");
}
// What counts is the id inside the text, not the remote key it came under.
bool EventCycleRemoteLifecycles::HasGetRemoteDataSummerOffer1() {
    return HasEntry(repeatableEventCycle, "summer_offer1");
}
bool EventCycleRemoteLifecycles::HasGetRemoteDataSummerOffer2() {
    return HasEntry(repeatableEventCycle, "summer_offer2");
}

// An update only adds or replaces entries. An event that has gone from the remote configuration
// keeps its old window until this clears both tables.
void EventCycleRemoteLifecycles::ResetRemoteLifecycles() {
    singleEventCycle.clear();
    repeatableEventCycle.clear();
}
