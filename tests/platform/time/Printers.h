#pragma once
// Shared by the time tests: readable failure messages for the time types, and short spans
// for case tables.
#include <ostream>

#include "platform/time/DateTime.h"
#include "platform/time/DateTimeOffset.h"
#include "platform/time/TimeSpan.h"

namespace platform {

inline void PrintTo(const DateTime& value, std::ostream* out) {
    *out << value.ToString("o") << " (" << DateTimeKindName(value.Kind()) << ")";
}
inline void PrintTo(const DateTimeOffset& value, std::ostream* out) {
    *out << value.ToString("o");
}
inline void PrintTo(const TimeSpan& value, std::ostream* out) {
    *out << value.ToString();
}

}  // namespace platform

constexpr platform::TimeSpan Hours(int hours) {
    return platform::TimeSpan(hours * platform::TimeSpan::TicksPerHour);
}
constexpr platform::TimeSpan Minutes(int minutes) {
    return platform::TimeSpan(minutes * platform::TimeSpan::TicksPerMinute);
}
