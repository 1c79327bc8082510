#include "home/theme/GameThemeSchedule.h"

#include <exception>

#include "platform/text/Unicode.h"
#include "platform/time/TimeSpan.h"

namespace {

// A run of ASCII digits as a number; nullopt for an empty run, anything else, or a value past
// what a month or a day can be (leading zeros are fine, so the length is not the test).
std::optional<int32_t> ParseDigits(std::string_view text) {
    if (text.empty()) return std::nullopt;
    int32_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > 1000) return std::nullopt;
    }
    return value;
}

// A leap year, so that a window starting or ending on 29 February is accepted.
constexpr int32_t kLeapYear = 2000;

platform::DateTime MidnightUtc(int32_t year, MonthDay date) {
    const int32_t days = platform::DateTime::DaysInMonth(year, date.month);
    return platform::DateTime(year, date.month, date.day > days ? days : date.day, platform::DateTimeKind::Utc);
}

}  // namespace

std::optional<MonthDay> ParseMonthDay(std::string_view text) {
    const std::string trimmed = platform::Unicode::Trim(text);
    const std::string_view view = trimmed;
    const size_t dash = view.find('-');
    if (dash == std::string_view::npos || view.find('-', dash + 1) != std::string_view::npos) return std::nullopt;
    const auto month = ParseDigits(view.substr(0, dash));
    const auto day = ParseDigits(view.substr(dash + 1));
    if (!month || !day || *month < 1 || *month > 12) return std::nullopt;
    if (*day < 1 || *day > platform::DateTime::DaysInMonth(kLeapYear, *month)) return std::nullopt;
    return MonthDay{*month, *day};
}

bool GameThemeSchedule::IsActiveAt(platform::DateTime utcNow) const {
    const auto start = ParseMonthDay(start_utc);
    const auto end = ParseMonthDay(end_utc);
    if (!start || !end) return false;
    try {
        const int32_t year = utcNow.Year();
        const platform::DateTime from = MidnightUtc(year, *start);
        // Inclusive end: up to the midnight that closes the last day. The last day of year 9999
        // has no next midnight, hence the guard.
        const platform::DateTime to = MidnightUtc(year, *end).AddDays(1);
        const int64_t t = utcNow.Ticks();
        const bool inOrder = start->month < end->month || (start->month == end->month && start->day <= end->day);
        if (inOrder) return from.Ticks() <= t && t < to.Ticks();
        return t >= from.Ticks() || t < to.Ticks();
    } catch (const std::exception&) {
        return false;
    }
}
