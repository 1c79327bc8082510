/*
 * Turns the event's lifecycle text into a UTC window and places a given time against it. The JSON
 * is read into a lifecycle event, its start text and duration become the two ends of the window,
 * and GetPhase compares the time with them. A failure at any step means no window, which GetPhase
 * reports as Invalid. Nothing is kept between calls, so asking for the window or the phase parses
 * the text anew.
 */
#include "events/nightmare/DizivUdedaruveSchedule.h"

#include <cstdint>
#include <exception>
#include <limits>
#include <string>
#include <nlohmann/json.hpp>

using platform::DateTime;
using platform::TimeSpan;

namespace {

// A missing member is 0; anything but a 32-bit integer fails the read.
bool TryReadPart(const nlohmann::json& duration, const char* name, int32_t& value) {
    value = 0;
    const auto it = duration.find(name);
    if (it == duration.end()) return true;
    // True for signed and unsigned integers alike; 7.0 is a floating-point number to the parser
    // and fails, as does a quoted "7".
    if (!it->is_number_integer()) return false;
    // Large unsigned values need their own test: read as a signed 64-bit number,
    // 18446744073709551615 would turn into -1 and pass the range check below.
    if (it->is_number_unsigned()) {
        const uint64_t v = it->get<uint64_t>();
        if (v > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return false;
        value = static_cast<int32_t>(v);
        return true;
    }
    const int64_t v = it->get<int64_t>();
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return false;
    value = static_cast<int32_t>(v);
    return true;
}

// A missing or null member is none; anything but an object of 32-bit parts fails the read.
bool TryReadDuration(const nlohmann::json& event, const char* name,
                     std::optional<DizivUdedaruveLifecycleDuration>& duration) {
    duration.reset();
    const auto it = event.find(name);
    if (it == event.end() || it->is_null()) return true;
    if (!it->is_object()) return false;
    DizivUdedaruveLifecycleDuration parts;
    if (!TryReadPart(*it, "days", parts.days) || !TryReadPart(*it, "hours", parts.hours) ||
        !TryReadPart(*it, "minutes", parts.minutes) || !TryReadPart(*it, "seconds", parts.seconds)) {
        return false;
    }
    // Assigned only after all four parts were read, so a failed read leaves duration empty and not
    // half filled.
    duration = parts;
    return true;
}

std::optional<DizivUdedaruveLifecycleEvent> ReadFirstEvent(std::string_view lifecycle) {
    if (lifecycle.empty()) return std::nullopt;
    // The last argument turns parse exceptions off: bad text gives a discarded value, which is not
    // an object and is turned away by the next check.
    const nlohmann::json root = nlohmann::json::parse(lifecycle, nullptr, false);
    if (!root.is_object()) return std::nullopt;
    const auto events = root.find("events");
    if (events == root.end() || !events->is_array() || events->empty()) return std::nullopt;
    const nlohmann::json& first = (*events)[0];
    if (!first.is_object()) return std::nullopt;

    DizivUdedaruveLifecycleEvent event;
    // A missing or null member keeps its default, but one of the wrong type rejects the whole
    // event. That holds even for members the window does not depend on: a string in "isLooping"
    // leaves no window.
    if (const auto type = first.find("eventType"); type != first.end() && !type->is_null()) {
        if (!type->is_number_integer()) return std::nullopt;
        event.eventType = static_cast<int32_t>(type->get<int64_t>());
    }
    if (const auto start = first.find("realStartTime"); start != first.end() && !start->is_null()) {
        if (!start->is_string()) return std::nullopt;
        event.realStartTime = start->get<std::string>();
    }
    if (const auto looping = first.find("isLooping"); looping != first.end() && !looping->is_null()) {
        if (!looping->is_boolean()) return std::nullopt;
        event.isLooping = looping->get<bool>();
    }
    if (!TryReadDuration(first, "realDuration", event.realDuration) ||
        !TryReadDuration(first, "loopInterval", event.loopInterval)) {
        return std::nullopt;
    }
    return event;
}

}  // namespace

std::optional<DizivUdedaruveLifecycleEvent> DizivUdedaruveSchedule::ParseFirstEvent(std::string_view lifecycle) {
    // Exceptions can still arise while the values are read and copied, such as a failed
    // allocation; they end here as no event.
    try {
        return ReadFirstEvent(lifecycle);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool DizivUdedaruveSchedule::TryParseStartUtc(std::string_view text, DateTime& utc) {
    utc = DateTime::MinValue();
    DateTime parsed;
    if (!DateTime::TryParseExact(text, StartTimeFormat, platform::DateTimeStyles::None, parsed)) return false;
    // This only labels the parsed clock time as UTC; the hours are not shifted by the device's
    // zone.
    utc = DateTime::SpecifyKind(parsed, platform::DateTimeKind::Utc);
    return true;
}

TimeSpan DizivUdedaruveSchedule::ToTimeSpan(const std::optional<DizivUdedaruveLifecycleDuration>& duration) {
    if (!duration) return TimeSpan::Zero();
    const DizivUdedaruveLifecycleDuration& d = *duration;
    // The parts are checked one by one because a sum can hide a negative: 1 day and -1 hours would
    // pass as 23 hours.
    if (d.days < 0 || d.hours < 0 || d.minutes < 0 || d.seconds < 0) return TimeSpan::Zero();
    // 32-bit parts keep the total seconds inside 64 bits; in ticks they may not be. A span longer
    // than the calendar holds no window.
    const int64_t totalSeconds =
        ((static_cast<int64_t>(d.days) * 24 + d.hours) * 60 + d.minutes) * 60 + static_cast<int64_t>(d.seconds);
    // Tested in seconds, before the multiplication below, because a signed overflow there would be
    // undefined behaviour.
    if (totalSeconds > DateTime::MaxTicks / TimeSpan::TicksPerSecond) return TimeSpan::Zero();
    return TimeSpan::FromTicks(totalSeconds * TimeSpan::TicksPerSecond);
}

DateTime DizivUdedaruveSchedule::ToUtc(DateTime time) {
    switch (time.Kind()) {
        case platform::DateTimeKind::Local: return time.ToUniversalTime();
        case platform::DateTimeKind::Unspecified: return DateTime::SpecifyKind(time, platform::DateTimeKind::Utc);
        case platform::DateTimeKind::Utc: break;
    }
    return time;
}

bool DizivUdedaruveSchedule::TryGetWindowUtc(std::string_view lifecycle, DateTime& startUtc, DateTime& endUtc) {
    startUtc = DateTime::MinValue();
    endUtc = DateTime::MinValue();
    const std::optional<DizivUdedaruveLifecycleEvent> event = ParseFirstEvent(lifecycle);
    if (!event) return false;
    DateTime start;
    if (!TryParseStartUtc(event->realStartTime, start)) return false;
    const TimeSpan length = ToTimeSpan(event->realDuration);
    if (length <= TimeSpan::Zero()) return false;
    // The room left after start is compared with the length, so the check itself never forms a sum
    // beyond the maximum.
    if (length.Ticks() > DateTime::MaxTicks - start.Ticks()) return false;  // would pass the calendar's end
    // The outputs are written only once no check can fail any more, so a false answer leaves both
    // at MinValue.
    startUtc = start;
    endUtc = start + length;
    return true;
}

DizivUdedaruvePhase DizivUdedaruveSchedule::GetPhase(std::string_view lifecycle, DateTime time) {
    DateTime start, end;
    if (!TryGetWindowUtc(lifecycle, start, end)) return DizivUdedaruvePhase::Invalid;
    const DateTime utc = ToUtc(time);
    if (utc < start) return DizivUdedaruvePhase::NotStarted;
    // The end belongs to Ended: for a window of 1 day from midnight, 23:59:59 is still Active and
    // the next midnight is not.
    if (utc >= end) return DizivUdedaruvePhase::Ended;
    return DizivUdedaruvePhase::Active;
}

// False covers Invalid as well as NotStarted and Active, so it does not show that the text holds a
// window.
bool DizivUdedaruveSchedule::HasEnded(std::string_view lifecycle, DateTime time) {
    return GetPhase(lifecycle, time) == DizivUdedaruvePhase::Ended;
}
