#include "framework/util/TextFormatUtils.h"

#include <cstdint>

#include "platform/text/Format.h"

namespace {

using platform::TimeSpan;

// Whole total units of a duration; the tick division truncates toward zero.
int64_t WholeMinutes(TimeSpan d) { return d.Ticks() / TimeSpan::TicksPerMinute; }
int64_t WholeHours(TimeSpan d) { return d.Ticks() / TimeSpan::TicksPerHour; }
int64_t WholeDays(TimeSpan d) { return d.Ticks() / TimeSpan::TicksPerDay; }

bool UnderAnHour(TimeSpan d) { return d.TotalMinutes() < 60.0; }

std::string MinutesSeconds(TimeSpan d) {
    return platform::Format("{0:D2}:{1:D2}", WholeMinutes(d), d.Seconds());
}

std::string DaysHours(TimeSpan d) {
    return platform::Format("{0}d {1}h", WholeDays(d), d.Hours());
}

}  // namespace

std::string TextFormatUtils::FormatTimerDefault(TimeSpan duration) {
    if (UnderAnHour(duration)) return MinutesSeconds(duration);
    // 48 h itself still reads as hours: the bound is inclusive.
    if (duration <= TimeSpan(48, 0, 0))
        return platform::Format("{0:D2}:{1:D2}:{2:D2}", WholeHours(duration), duration.Minutes(),
                                duration.Seconds());
    return DaysHours(duration);
}

std::string TextFormatUtils::FormatTimerHMS(TimeSpan duration) {
    if (UnderAnHour(duration)) return MinutesSeconds(duration);
    // Exclusive: a full day already reads "1d 0h".
    if (duration.TotalHours() < 24.0)
        return platform::Format("{0}h {1}m", WholeHours(duration), duration.Minutes());
    return DaysHours(duration);
}
