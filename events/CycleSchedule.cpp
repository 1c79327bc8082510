/*
 * Turns each schedule kind's settings into cycle starts, ends and next starts. A caller first
 * snaps a time to a cycle start, then passes that start to GetCycleEnd or GetNextCycleStart; kinds
 * without a next start of their own fall back to the cycle end. Forward steps from a start go
 * through CalendarEnd with a name for its error line. No computed window is kept, so a schedule
 * whose settings or remote window change can answer differently on the next call.
 */
#include "events/CycleSchedule.h"

#include <algorithm>

#include "events/EventCycleRemoteLifecycles.h"
#include "framework/time/CalendarEnd.h"

namespace {

using platform::DateTime;
using platform::DateTimeKind;
using platform::TimeSpan;

// Steps shared by the weekly kinds: the latest weekday-and-hour at or before t, in t's kind.
DateTime SnapToWeekdayHour(DateTime t, platform::DayOfWeek startDay, int32_t startHour) {
    // Days back to startDay; adding 7 keeps the remainder from going negative. Wednesday (3) with
    // a Friday (5) start gives (3 - 5 + 7) % 7 = 5, the Friday before.
    const int32_t d = (static_cast<int32_t>(t.DayOfWeek()) - static_cast<int32_t>(startDay) + 7) % 7;
    DateTime s = t.Date().AddDays(-d).AddHours(startHour);
    // On the start day itself but before the hour, the snapped time is still ahead: Monday 06:00
    // with a Monday 08:00 start must fall back to last week's Monday.
    if (s > t) s = s.AddDays(-7);
    return s;
}

DateTime FirstOfMonth(DateTime v) {
    return DateTime(v.Year(), v.Month(), 1, v.Kind());
}

// The error line's name of what a schedule counts from a start, when it falls off the calendar.
std::string Named(const CycleSchedule& schedule, const char* what) {
    // The kind name stands in while no event id has been injected.
    return "[EventCycle] " +
           (schedule.EventId().empty() ? std::string(schedule.KindName()) : schedule.EventId()) + " " + what;
}

}  // namespace

// ---- WeeklyAtSchedule ----

bool WeeklyAtSchedule::TryGetFixedPeriod(TimeSpan& period, TimeSpan& duration) const {
    period = TimeSpan(DaysPerWeek, 0, 0, 0);
    // A duration below 168 hours leaves a gap: 48 hours in the 7-day period means five days
    // without a cycle.
    duration = TimeSpan::FromHours(durationHours);
    return true;
}

DateTime WeeklyAtSchedule::SnapStartAtOrBefore(DateTime now) const {
    // The weekday and hour are matched on the UTC clock, and only the finished start goes back to
    // local time; matching after the conversion would use the local weekday instead.
    const DateTime t = useUTC ? now.ToUniversalTime() : now;
    const DateTime s = SnapToWeekdayHour(t, startDay, startHour);
    return useUTC ? s.ToLocalTime() : s;
}

DateTime WeeklyAtSchedule::GetCycleEnd(DateTime start) const {
    return CalendarEnd::Add(start, TimeSpan::FromHours(durationHours),
                            [this] { return Named(*this, "cycle end"); });
}

DateTime WeeklyAtSchedule::GetNextCycleStart(DateTime start) const {
    return CalendarEnd::Add(start, TimeSpan(DaysPerWeek, 0, 0, 0),
                            [this] { return Named(*this, "next cycle start"); });
}

// ---- ContinuousIntervalAtWeekdaySchedule ----

bool ContinuousIntervalAtWeekdaySchedule::TryGetFixedPeriod(TimeSpan& period, TimeSpan& duration) const {
    period = TimeSpan(DaysPerWeek, 0, 0, 0);
    duration = TimeSpan(DaysPerWeek, 0, 0, 0);
    return true;
}

DateTime ContinuousIntervalAtWeekdaySchedule::SnapStartAtOrBefore(DateTime now) const {
    return SnapToWeekdayHour(now, startDay, startHour);
}

DateTime ContinuousIntervalAtWeekdaySchedule::GetCycleEnd(DateTime start) const {
    return CalendarEnd::Add(start, TimeSpan(DaysPerWeek, 0, 0, 0),
                            [this] { return Named(*this, "cycle end"); });
}

// ---- MonthlyFirstDayAtSchedule ----

DateTime MonthlyFirstDayAtSchedule::SnapStartAtOrBefore(DateTime now) const {
    return FirstOfMonth(useUtcTime ? now.ToUniversalTime() : now);
}

DateTime MonthlyFirstDayAtSchedule::GetCycleEnd(DateTime start) const {
    // Goes back to the first before adding a month, so a start of 15 March still ends on 1 April,
    // and the month step never meets a day the next month lacks.
    const DateTime first = FirstOfMonth(useUtcTime ? start.ToUniversalTime() : start);
    return CalendarEnd::Clamped(
        first, [first] { return first.AddMonths(1); }, [this] { return Named(*this, "cycle end"); });
}

// ---- FixedPeriodSchedule ----

bool FixedPeriodSchedule::TryGetFixedPeriod(TimeSpan& period, TimeSpan& duration) const {
    period = TimeSpan(periodDays, 0, 0, 0);
    duration = period;
    return true;
}

// The floor of one second on the period keeps the divisions below from dividing by zero when
// periodDays is 0.
DateTime FixedPeriodSchedule::SnapStartAtOrBefore(DateTime now) const {
    // Counted on UTC ticks: local ticks would shift a start by a daylight-saving hour.
    const int64_t period = std::max<int64_t>(TimeSpan(periodDays, 0, 0, 0).Ticks(), TimeSpan::TicksPerSecond);
    // The anchor is clamped in seconds before the multiplication, so an extreme setting cannot
    // overflow the tick count.
    const int64_t anchor = DateTime::UnixEpochTicks +
                           std::clamp(anchorTime, -(DateTime::UnixEpochTicks / TimeSpan::TicksPerSecond),
                                      (DateTime::MaxTicks - DateTime::UnixEpochTicks) / TimeSpan::TicksPerSecond) *
                               TimeSpan::TicksPerSecond;
    const int64_t since = now.ToUniversalTime().Ticks() - anchor;
    // Integer division rounds toward zero, so one day before the anchor with 28-day cycles gives 0
    // with a negative remainder; stepping down to -1 selects the cycle that began 28 days before
    // the anchor. Exactly 28 days before gives -1 with no remainder and needs no step.
    int64_t cycles = since / period;
    if (since % period < 0) --cycles;  // before the anchor: the cycle that began earlier
    const int64_t start = std::clamp<int64_t>(anchor + cycles * period, 0, DateTime::MaxTicks);
    return DateTime(start, DateTimeKind::Utc).ToLocalTime();
}

DateTime FixedPeriodSchedule::GetCycleEnd(DateTime start) const {
    // Adds the days in UTC and converts last, so an end equals the next snapped start even when
    // the zone's offset changes in between.
    return CalendarEnd::Add(start.ToUniversalTime(), TimeSpan(periodDays, 0, 0, 0),
                            [this] { return Named(*this, "cycle end"); })
        .ToLocalTime();
}

// ---- SeasonalSchedule ----

namespace {

// The configured Unix seconds in device-local time; a value beyond the calendar is clamped to
// its ends rather than throwing out of a schedule query.
DateTime LocalFromUnixSeconds(int64_t seconds) {
    constexpr int64_t kMin = -(DateTime::UnixEpochTicks / TimeSpan::TicksPerSecond);
    constexpr int64_t kMax = (DateTime::MaxTicks - DateTime::UnixEpochTicks) / TimeSpan::TicksPerSecond;
    return DateTime::FromUnixTimeSeconds(std::clamp(seconds, kMin, kMax)).ToLocalTime();
}

}  // namespace

DateTime SeasonalSchedule::SnapStartAtOrBefore(DateTime /*now*/) const {
    DateTime start, end;
    if (EventCycleRemoteLifecycles::FindCycleRemote(EventId(), start, end)) return start;
    return LocalFromUnixSeconds(eventStartTime);
}

DateTime SeasonalSchedule::GetCycleEnd(DateTime /*start*/) const {
    DateTime start, end;
    if (EventCycleRemoteLifecycles::FindCycleRemote(EventId(), start, end)) return end;
    return LocalFromUnixSeconds(eventEndTime);
}

DateTime SeasonalSchedule::GetNextCycleStart(DateTime start) const {
    DateTime next;
    if (EventCycleRemoteLifecycles::FindNextCycleStartRemote(EventId(), start, next)) return next;
    return CalendarEnd::Clamped(
        start, [start] { return start.AddYears(1); }, [this] { return Named(*this, "next cycle start"); });
}

// ---- CardTreasureLocalSchedule ----

const std::vector<int32_t>& CardTreasureLocalSchedule::CycleWeekOffsetsFromWeekOne() {
    static const std::vector<int32_t> offsets{0, 1, 3, 5, 7, 9};
    return offsets;
}

const std::vector<int32_t>& CardTreasureLocalSchedule::CycleWeekOffsetsFromWeekTwo() {
    static const std::vector<int32_t> offsets{0, 2, 4, 6, 8};
    return offsets;
}

namespace {

std::string CardTreasureStartName() {
    return "[EventCycle] card treasure cycle start";
}

}  // namespace

DateTime CardTreasureLocalSchedule::FarFutureUtc() {
    return DateTime(9000, 1, 1, DateTimeKind::Utc);
}

std::vector<DateTime> CardTreasureLocalSchedule::BuildStarts(DateTime oldSeasonStart,
                                                             DateTime newSeasonStart) {
    std::vector<DateTime> starts;
    // One undated season empties the whole list, even when the other has a date.
    if (oldSeasonStart == DateTime::MaxValue() || newSeasonStart == DateTime::MaxValue()) return starts;
    for (const DateTime seasonStart : {oldSeasonStart, newSeasonStart}) {
        const DateTime d = DateTime::SpecifyKind(seasonStart.Date(), DateTimeKind::Utc);
        // Days to the same or next Wednesday.
        const int32_t k = (10 - static_cast<int32_t>(d.DayOfWeek())) % 7;
        // With Sunday as 0, a Monday start gives k = 2, Wednesday 0, Thursday 6 and Sunday 3, so k
        // below 3 means exactly Monday to Wednesday.
        const DateTime w = CalendarEnd::Add(d, TimeSpan(k, 0, 0, 0), CardTreasureStartName);
        // A season that starts Monday to Wednesday counts its first Wednesday as week one.
        const auto& offsets = k < 3 ? CycleWeekOffsetsFromWeekOne() : CycleWeekOffsetsFromWeekTwo();
        for (int32_t offset : offsets)
            starts.push_back(CalendarEnd::Add(w, TimeSpan(7 * offset, 0, 0, 0), CardTreasureStartName));
    }
    // The two seasons' runs can overlap or coincide; the binary searches need one ascending list,
    // and unique removes only neighbouring repeats, so the sort comes first.
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    return starts;
}

std::vector<DateTime> CardTreasureLocalSchedule::CycleStarts() {
    DateTime oldSeasonStart;
    DateTime newSeasonStart;
    if (!seasonStarts || !seasonStarts(oldSeasonStart, newSeasonStart)) return {};
    return BuildStarts(oldSeasonStart, newSeasonStart);
}

DateTime CardTreasureLocalSchedule::SnapStartAtOrBefore(DateTime now) const {
    const std::vector<DateTime> starts = CycleStarts();
    if (starts.empty()) return FarFutureUtc();
    // The last start not later than now; before every start, the first.
    auto after = std::upper_bound(starts.begin(), starts.end(), now);
    return after == starts.begin() ? starts.front() : *(after - 1);
}

DateTime CardTreasureLocalSchedule::GetCycleEnd(DateTime start) const {
    return CalendarEnd::Add(start, TimeSpan(2, 0, 0, 0), [this] { return Named(*this, "cycle end"); });
}

DateTime CardTreasureLocalSchedule::GetNextCycleStart(DateTime start) const {
    const std::vector<DateTime> starts = CycleStarts();
    if (starts.empty()) return FarFutureUtc();
    // upper_bound is strict, so passing a start returns the one after it, not itself; past the
    // last known start the answer is a year on.
    auto after = std::upper_bound(starts.begin(), starts.end(), start);
    if (after != starts.end()) return *after;
    return CalendarEnd::Clamped(
        start, [start] { return start.AddYears(1); }, [this] { return Named(*this, "next cycle start"); });
}
