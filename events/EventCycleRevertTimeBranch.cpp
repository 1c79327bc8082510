/*
 * Snaps the present to its schedule window and passes that window on only if it began before the
 * stored one.
 */
#include "events/EventCycleRevertTimeBranch.h"

#include "events/CycleSchedule.h"
#include "framework/time/CalendarEnd.h"
#include "platform/time/TimeSpan.h"

std::optional<EventCycleRevertTimeDecision> EventCycleRevertTimeBranch::TryCreateNewCycleDecision(
    bool enabled, const CycleSchedule* schedule, platform::DateTime storedStart, platform::DateTime now) {
    if (!schedule || !enabled || now >= storedStart) return std::nullopt;
    const platform::DateTime start = schedule->SnapStartAtOrBefore(now);
    if (start >= storedStart) return std::nullopt;
    platform::DateTime end = schedule->GetCycleEnd(start);
    // An end not after the start becomes start plus one second: from 10:00:00, only a present
    // before 10:00:01 still passes below.
    if (end <= start)
        end = CalendarEnd::Add(start, platform::TimeSpan::FromTicks(platform::TimeSpan::TicksPerSecond),
                               [] { return std::string("[EventCycle] reverted cycle end"); });
    // The end is exclusive, and a present between two windows is refused here.
    if (now < start || now >= end) return std::nullopt;
    return EventCycleRevertTimeDecision{start, end};
}
