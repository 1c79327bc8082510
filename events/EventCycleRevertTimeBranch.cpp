#include "events/EventCycleRevertTimeBranch.h"

#include "events/CycleSchedule.h"
#include "platform/time/TimeSpan.h"

std::optional<EventCycleRevertTimeDecision> EventCycleRevertTimeBranch::TryCreateNewCycleDecision(
    bool enabled, const CycleSchedule* schedule, platform::DateTime storedStart, platform::DateTime now) {
    if (!schedule || !enabled || now >= storedStart) return std::nullopt;
    const platform::DateTime start = schedule->SnapStartAtOrBefore(now);
    if (start >= storedStart) return std::nullopt;
    platform::DateTime end = schedule->GetCycleEnd(start);
    if (end <= start) end = start + platform::TimeSpan::FromTicks(platform::TimeSpan::TicksPerSecond);
    if (now < start || now >= end) return std::nullopt;
    return EventCycleRevertTimeDecision{start, end};
}
