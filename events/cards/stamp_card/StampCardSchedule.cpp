/*
 * Turns a season and its list of active weeks into three-day windows, computed lazily. The range
 * fixes the first Saturday and the largest configured week once; its iterator then counts weeks
 * upward and stops at each one that is listed and fits the season. The three lookups walk such a
 * range and leave as soon as the answer is known, relying on the windows coming in ascending
 * order. Nothing is cached between calls.
 */
#include "events/cards/stamp_card/StampCardSchedule.h"

#include <algorithm>

using platform::DateTime;
using platform::DateTimeKind;
using platform::TimeSpan;

namespace {

// start + ticks as UTC, or false when that lies past the calendar's end.
bool TryAddTicks(DateTime start, int64_t ticks, DateTime& result) {
    // Compares with the room left instead of adding first, so no date past the maximum is formed;
    // result is untouched on failure.
    if (ticks > DateTime::MaxTicks - start.Ticks()) return false;
    result = DateTime(start.Ticks() + ticks, DateTimeKind::Utc);
    return true;
}

}  // namespace

bool StampCardCollectionExtensions::Contains(const std::vector<int32_t>& values, int32_t value) {
    for (int32_t entry : values) {
        if (entry == value) return true;
    }
    return false;
}

DateTime StampCardSchedule::GetFirstSaturdayOnOrAfter(DateTime utcSeasonStart) {
    const DateTime start = StampCardTime::AsUtc(utcSeasonStart);
    const DateTime midnight = start.Date();
    const int32_t dayOfWeek = static_cast<int32_t>(midnight.DayOfWeek());
    DateTime saturday;
    // With Sunday as 0 and Saturday as 6, this gives the days to wait: Saturday (13 - 6) % 7 = 0,
    // Sunday 13 % 7 = 6, Friday 8 % 7 = 1.
    if (!TryAddTicks(midnight, ((13 - dayOfWeek) % 7) * TimeSpan::TicksPerDay, saturday)) {
        // The maximum date acts as "no Saturday": a three-day window cannot fit after it, so a
        // range starting there yields nothing.
        return DateTime::SpecifyKind(DateTime::MaxValue(), DateTimeKind::Utc);
    }
    // True only for a season starting on a Saturday after midnight: at 10:00, that day's midnight
    // is already past, so the count begins seven days later.
    if (saturday < start && !TryAddTicks(saturday, 7 * TimeSpan::TicksPerDay, saturday)) {
        return DateTime::SpecifyKind(DateTime::MaxValue(), DateTimeKind::Utc);
    }
    return DateTime::SpecifyKind(saturday, DateTimeKind::Utc);
}

StampCardWindowRange::StampCardWindowRange(StampCardSeasonWindow season, std::vector<int32_t> activeWeeks)
    : season_(std::move(season)), activeWeeks_(std::move(activeWeeks)) {
    // Each early return leaves empty_ set, which Advance tests before it reads first_ or
    // lastActiveWeek_.
    if (activeWeeks_.empty() || season_.EndUtc() < season_.StartUtc()) return;
    lastActiveWeek_ = *std::max_element(activeWeeks_.begin(), activeWeeks_.end());
    // Weeks are numbered from 1, so a list holding only zero or negative entries opens nothing.
    if (lastActiveWeek_ < 1) return;
    first_ = StampCardSchedule::GetFirstSaturdayOnOrAfter(season_.StartUtc());
    empty_ = false;
}

StampCardWindowRange::iterator::iterator(const StampCardWindowRange* range, bool done)
    : range_(range), done_(done) {
    // Moves to the first window at once, so begin() equals end() when there is none.
    if (!done_) Advance();
}

StampCardWindowRange::iterator& StampCardWindowRange::iterator::operator++() {
    if (!done_) Advance();
    return *this;
}

void StampCardWindowRange::iterator::Advance() {
    const StampCardWindowRange& range = *range_;
    if (range.empty_) {
        done_ = true;
        return;
    }
    const DateTime seasonEnd = range.season_.EndUtc();
    while (true) {
        // Resumes from the last week returned. With weeks {4, 2}, the first call skips 1 and
        // returns week 2 (first_ + 7 days), the next skips 3 and returns week 4 (first_ + 21
        // days), and the third ends at 5. Order and duplicates in the list therefore do not
        // matter.
        ++week_;
        DateTime start;
        // Past the largest configured week nothing can open; past the season's end nothing fits.
        if (week_ > range.lastActiveWeek_ ||
            !TryAddTicks(range.first_, static_cast<int64_t>(week_ - 1) * 7 * TimeSpan::TicksPerDay, start) ||
            start > seasonEnd) {
            done_ = true;
            return;
        }
        if (!StampCardCollectionExtensions::Contains(range.activeWeeks_, week_)) continue;
        // The end is inclusive, one tick short of three days: Saturday 00:00 through the last tick
        // of Monday.
        DateTime end;
        // A window cut short by the season's end is not offered, nor any later one.
        if (!TryAddTicks(start, StampCardSchedule::CycleDurationTicks - 1, end) || end > seasonEnd) {
            done_ = true;
            return;
        }
        current_ = StampCardWindow(start, end, week_, range.season_.Key());
        return;
    }
}

StampCardWindowRange StampCardSchedule::EnumerateWindows(const StampCardSeasonWindow& season,
                                                         const std::vector<int32_t>& activeWeeks) {
    return StampCardWindowRange(season, activeWeeks);
}

bool StampCardSchedule::TryGetActiveWindow(const StampCardSeasonWindow& season, const std::vector<int32_t>& activeWeeks,
                                           DateTime utcNow, StampCardWindow& window) {
    const DateTime now = StampCardTime::AsUtc(utcNow);
    // The loop keeps the temporary range alive for its iterators; candidate refers to storage the
    // iterator overwrites, so a match is copied out.
    for (const StampCardWindow& candidate : EnumerateWindows(season, activeWeeks)) {
        if (candidate.Contains(now)) {
            window = candidate;
            return true;
        }
    }
    window = StampCardWindow();
    return false;
}

bool StampCardSchedule::TryGetNextWindow(const StampCardSeasonWindow& season, const std::vector<int32_t>& activeWeeks,
                                         DateTime utcAfter, StampCardWindow& window) {
    const DateTime after = StampCardTime::AsUtc(utcAfter);
    for (const StampCardWindow& candidate : EnumerateWindows(season, activeWeeks)) {
        // Strict, so a window starting exactly at utcAfter, or already open then, is passed over.
        if (candidate.StartUtc() > after) {
            window = candidate;
            return true;
        }
    }
    window = StampCardWindow();
    return false;
}

bool StampCardSchedule::HasScheduledWindowBetween(const StampCardSeasonWindow& season,
                                                  const std::vector<int32_t>& activeWeeks, DateTime exclusiveStartUtc,
                                                  DateTime exclusiveEndUtc) {
    const DateTime from = StampCardTime::AsUtc(exclusiveStartUtc);
    const DateTime to = StampCardTime::AsUtc(exclusiveEndUtc);
    for (const StampCardWindow& candidate : EnumerateWindows(season, activeWeeks)) {
        if (candidate.StartUtc() >= to) break;  // windows come in calendar order
        // Both bounds are exclusive: between the starts of weeks 1 and 3, only an active week 2
        // counts. Reversed or equal bounds give false.
        if (from < candidate.StartUtc()) return true;
    }
    return false;
}
