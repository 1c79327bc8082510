#include "events/nightmare/DizivUdedaruveSchedule.h"

#include <cstdint>
#include <exception>
#include <limits>
#include <string>
#include <nlohmann/json.hpp>

namespace {

using platform::DateTime;
using platform::TimeSpan;

// A missing member is 0; anything but a 32-bit integer fails.
bool TryReadPart(const nlohmann::json& duration, const char* name, int64_t& value) {
    value = 0;
    const auto it = duration.find(name);
    if (it == duration.end()) return true;
    if (!it->is_number_integer()) return false;
    if (it->is_number_unsigned()) {
        const uint64_t v = it->get<uint64_t>();
        if (v > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return false;
        value = static_cast<int64_t>(v);
        return true;
    }
    const int64_t v = it->get<int64_t>();
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return false;
    value = v;
    return true;
}

bool TryReadWindow(std::string_view lifecycle, DateTime& startUtc, DateTime& endUtc) {
    if (lifecycle.empty()) return false;
    const nlohmann::json root = nlohmann::json::parse(lifecycle, nullptr, false);
    if (!root.is_object()) return false;
    const auto events = root.find("events");
    if (events == root.end() || !events->is_array() || events->empty()) return false;
    const nlohmann::json& first = (*events)[0];
    if (!first.is_object()) return false;

    const auto startText = first.find("realStartTime");
    if (startText == first.end() || !startText->is_string()) return false;
    DateTime start;
    if (!DateTime::TryParseExact(startText->get_ref<const std::string&>(), DizivUdedaruveSchedule::StartTimeFormat,
                                 platform::DateTimeStyles::None, start)) {
        return false;
    }
    start = DateTime::SpecifyKind(start, platform::DateTimeKind::Utc);

    const auto duration = first.find("realDuration");
    if (duration == first.end() || !duration->is_object()) return false;
    int64_t days = 0, hours = 0, minutes = 0, seconds = 0;
    if (!TryReadPart(*duration, "days", days) || !TryReadPart(*duration, "hours", hours) ||
        !TryReadPart(*duration, "minutes", minutes) || !TryReadPart(*duration, "seconds", seconds)) {
        return false;
    }
    if (days < 0 || hours < 0 || minutes < 0 || seconds < 0) return false;
    // 32-bit parts keep the total seconds inside 64 bits; in ticks it may not be.
    const int64_t totalSeconds = ((days * 24 + hours) * 60 + minutes) * 60 + seconds;
    if (totalSeconds <= 0) return false;
    if (totalSeconds > DateTime::MaxTicks / TimeSpan::TicksPerSecond) return false;
    const int64_t ticks = totalSeconds * TimeSpan::TicksPerSecond;
    if (ticks > DateTime::MaxTicks - start.Ticks()) return false;  // would pass the calendar's end

    startUtc = start;
    endUtc = start + TimeSpan::FromTicks(ticks);
    return true;
}

}  // namespace

using platform::DateTime;
using platform::TimeSpan;

bool DizivUdedaruveSchedule::TryGetWindowUtc(std::string_view lifecycle, DateTime& startUtc, DateTime& endUtc) {
    startUtc = DateTime::MinValue();
    endUtc = DateTime::MinValue();
    try {
        DateTime start, end;
        if (!TryReadWindow(lifecycle, start, end)) return false;
        startUtc = start;
        endUtc = end;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Placeholder: the rest of the schedule.
DizivUdedaruvePhase DizivUdedaruveSchedule::GetPhase(std::string_view, DateTime) { return DizivUdedaruvePhase::Invalid; }
bool DizivUdedaruveSchedule::HasEnded(std::string_view, DateTime) { return false; }
std::optional<DizivUdedaruveLifecycleEvent> DizivUdedaruveSchedule::ParseFirstEvent(std::string_view) {
    return std::nullopt;
}
bool DizivUdedaruveSchedule::TryParseStartUtc(std::string_view, DateTime&) { return false; }
TimeSpan DizivUdedaruveSchedule::ToTimeSpan(const std::optional<DizivUdedaruveLifecycleDuration>&) { return {}; }
DateTime DizivUdedaruveSchedule::ToUtc(DateTime time) { return time; }
