#include "shop/WeekRotationService.h"

#include <cstdint>
#include <string>

#include "framework/util/LogUtils.h"
#include "platform/time/DateTime.h"

namespace {

constexpr int64_t kDaySeconds = 86400;
constexpr LogUtils::Color kCyan{0.f, 1.f, 1.f, 1.f};

// Rounds towards minus infinity, so times before 1970 fall into the day (and week) they lie in.
int64_t FloorDiv(int64_t value, int64_t divisor) {
    int64_t quotient = value / divisor;
    if (value % divisor != 0 && value < 0) --quotient;
    return quotient;
}

// The UTC date-time when it can be written as one, else the plain seconds: a log line must not
// throw for a time past the calendar's range.
std::string DateText(int64_t unixTime) {
    try {
        return platform::DateTime::FromUnixTimeSeconds(unixTime).ToString();
    } catch (...) {
        return std::to_string(unixTime);
    }
}

}  // namespace

int64_t WeekRotationService::GetStartOfWeekUnixUtc(int64_t unixTime) {
    const int64_t day = FloorDiv(unixTime, kDaySeconds);
    // 1970-01-01 was a Thursday: weekday 4 with Sunday as 0.
    const int64_t dayOfWeek = ((day + 4) % 7 + 7) % 7;
    // Within a week of the smallest time the Monday lies before anything a signed 64-bit value
    // holds: the smallest value stands for it rather than an overflowed one.
    const __int128 monday = static_cast<__int128>(day - (dayOfWeek + 6) % 7) * kDaySeconds;
    const int64_t start = monday < INT64_MIN ? INT64_MIN : static_cast<int64_t>(monday);
    LogUtils::Log("GetStartOfWeekUnixUtc: " + DateText(unixTime) + " to " + DateText(start), kCyan);
    return start;
}
