#include "framework/time/WeekRotationService.h"

#include <cstdint>
#include <string>

#include "framework/util/LogUtils.h"
#include "platform/time/DateTime.h"

namespace {

constexpr int64_t kDaySeconds = 86400;
constexpr LogUtils::Color kCyan{0.f, 1.f, 1.f, 1.f};
constexpr LogUtils::Color kYellow = LogUtils::Color::yellow();

// Rounds towards minus infinity, so times before 1970 fall into the day (and week) they lie in.
int64_t FloorDiv(int64_t value, int64_t divisor) {
    int64_t quotient = value / divisor;
    if (value % divisor != 0 && value < 0) --quotient;
    return quotient;
}

// The Monday 00:00 UTC of the week that holds unixTime, without the log line.
int64_t WeekStart(int64_t unixTime) {
    const int64_t day = FloorDiv(unixTime, kDaySeconds);
    // 1970-01-01 was a Thursday: weekday 4 with Sunday as 0.
    const int64_t dayOfWeek = ((day + 4) % 7 + 7) % 7;
    // Within a week of the smallest time the Monday lies before anything a signed 64-bit value
    // holds: the smallest value stands for it rather than an overflowed one.
    const __int128 monday = static_cast<__int128>(day - (dayOfWeek + 6) % 7) * kDaySeconds;
    return monday < INT64_MIN ? INT64_MIN : static_cast<int64_t>(monday);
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
    const int64_t start = WeekStart(unixTime);
    LogUtils::Log("GetStartOfWeekUnixUtc: " + DateText(unixTime) + " to " + DateText(start), kCyan);
    return start;
}

int64_t WeekRotationService::GetStartOfLastWeekUnixUtc(int64_t unixTime) {
    const int64_t start = WeekStart(unixTime);
    // Saturates like the week start: nothing before the smallest value.
    const int64_t last = start < INT64_MIN + WEEK_SECONDS ? INT64_MIN : start - WEEK_SECONDS;
    LogUtils::Log("GetStartOfLastWeekUnixUtc: " + DateText(unixTime) + " to " + DateText(last), kCyan);
    return last;
}

bool WeekRotationService::IsCurrentWeekOdd(int64_t pivotUnixTime) {
    if (pivotUnixTime <= 0) return true;
    const int64_t now = platform::DateTime::UtcNow().ToUnixTimeSeconds();
    const int64_t pivotWeekStart = GetStartOfWeekUnixUtc(pivotUnixTime);
    const int64_t currentWeekStart = GetStartOfWeekUnixUtc(now);
    const int64_t weeksPassed = (currentWeekStart - pivotWeekStart) / WEEK_SECONDS;
    if (weeksPassed < 0) return true;
    const bool isOdd = weeksPassed % 2 == 0;
    LogUtils::Log("IsCurrentWeekOdd | PivotWeekStart: " + std::to_string(pivotWeekStart) +
                      " | CurrentWeekStart: " + std::to_string(currentWeekStart) +
                      " | WeeksPassed: " + std::to_string(weeksPassed) + " | IsOdd: " + (isOdd ? "True" : "False"),
                  kYellow);
    return isOdd;
}
