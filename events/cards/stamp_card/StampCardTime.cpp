/*
 * Brings every time the stamp card handles to UTC before it is stored or compared. Both window
 * classes convert their bounds through AsUtc on construction and the probed time in Contains, so a
 * comparison never mixes zones. Both ends of a window count as inside.
 */
#include "events/cards/stamp_card/StampCardTime.h"

#include <utility>

using platform::DateTime;
using platform::DateTimeKind;

DateTime StampCardTime::AsUtc(DateTime value) {
    switch (value.Kind()) {
        case DateTimeKind::Utc: return value;
        case DateTimeKind::Local: return value.ToUniversalTime();
        case DateTimeKind::Unspecified: break;
    }
    // Only the label changes: an unzoned 10:00 becomes 10:00 UTC, with no shift by the device's
    // offset.
    return DateTime::SpecifyKind(value, DateTimeKind::Utc);
}

DateTime StampCardTime::FromUtcTicks(int64_t ticks) {
    if (ticks < 1) return DateTime::MinValue();
    // A stored value past the calendar's end (a damaged record) reads as its last moment rather
    // than failing every later comparison.
    if (ticks > DateTime::MaxTicks) return DateTime::SpecifyKind(DateTime::MaxValue(), DateTimeKind::Utc);
    return DateTime(ticks, DateTimeKind::Utc);
}

StampCardSeasonWindow::StampCardSeasonWindow(DateTime startUtc, DateTime endUtc, std::string key)
    : startUtc_(StampCardTime::AsUtc(startUtc)), endUtc_(StampCardTime::AsUtc(endUtc)), key_(std::move(key)) {}

bool StampCardSeasonWindow::Contains(DateTime utcNow) const {
    const DateTime now = StampCardTime::AsUtc(utcNow);
    return startUtc_ <= now && now <= endUtc_;
}

StampCardWindow::StampCardWindow(DateTime startUtc, DateTime endUtc, int32_t weekNumber, std::string seasonKey)
    : startUtc_(StampCardTime::AsUtc(startUtc)),
      endUtc_(StampCardTime::AsUtc(endUtc)),
      weekNumber_(weekNumber),
      seasonKey_(std::move(seasonKey)) {
    // Built from the members because seasonKey has already been moved from. The fixed ":w" part
    // keeps this key non-empty even for an empty season key, so IsEmpty is true only for a
    // default-constructed window.
    key_ = seasonKey_ + ":w" + std::to_string(weekNumber_) + ":" + std::to_string(startUtc_.Ticks());
}

bool StampCardWindow::Contains(DateTime utcNow) const {
    const DateTime now = StampCardTime::AsUtc(utcNow);
    return startUtc_ <= now && now <= endUtc_;
}
