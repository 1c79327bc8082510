#pragma once
// Date arithmetic that may run past the calendar's last moment (9999-12-31 23:59:59.9999999): a
// device clock set that far makes a month, a week or a window's length from now fall off the
// calendar. Such a result stands at that last moment instead (at the first moment for a step back
// before year 1), in the kind of the date it was counted from, so an event window or a countdown
// simply lasts to the end of the calendar. The first time a place meets the end in an engine's
// run it writes one error line naming it; the name is only made then, so the usual path costs
// nothing more than the range test.
#include <cstdint>
#include <string>
#include <utility>

#include "platform/engine/Exceptions.h"
#include "platform/time/DateTime.h"
#include "platform/time/TimeSpan.h"

namespace CalendarEnd {

// The calendar's last moment in the kind of `from`.
platform::DateTime LastMoment(platform::DateTime from);

// Whether from + span stays on the calendar.
bool Fits(platform::DateTime from, platform::TimeSpan span);

// Writes the error line for `what` (once per engine run) and answers `edge`.
platform::DateTime Report(platform::DateTime from, const std::string& what, platform::DateTime edge);

// from + span, at most the calendar's last moment (at least its first for a negative span).
// describe() gives the computation's name for the error line ("[EventCycle] hallo_ween cycle end").
template <class Describe>
platform::DateTime Add(platform::DateTime from, platform::TimeSpan span, Describe&& describe) {
    if (Fits(from, span)) return from + span;
    const platform::DateTime edge =
        span.Ticks() >= 0 ? LastMoment(from)
                          : platform::DateTime::SpecifyKind(platform::DateTime::MinValue(), from.Kind());
    return Report(from, std::forward<Describe>(describe)(), edge);
}

// The same for a moment kept in Unix seconds: from + seconds, at most the calendar's last whole
// second (253402300799, 9999-12-31 23:59:59 UTC).
constexpr int64_t LastUnixSecond =
    (platform::DateTime::MaxTicks - platform::DateTime::UnixEpochTicks) / platform::TimeSpan::TicksPerSecond;
int64_t ReportUnix(int64_t from, const std::string& what);
template <class Describe>
int64_t AddUnixSeconds(int64_t from, int64_t seconds, Describe&& describe) {
    if (seconds <= LastUnixSecond - from) return from + seconds;
    return ReportUnix(from, std::forward<Describe>(describe)());
}

// compute(), or LastMoment(from) when its result lies past the calendar's end (the calendar
// arithmetic of months and years says so by throwing ArgumentOutOfRangeException).
template <class Compute, class Describe>
platform::DateTime Clamped(platform::DateTime from, Compute&& compute, Describe&& describe) {
    try {
        return std::forward<Compute>(compute)();
    } catch (const platform::ArgumentOutOfRangeException&) {
        return Report(from, std::forward<Describe>(describe)(), LastMoment(from));
    }
}

}  // namespace CalendarEnd
