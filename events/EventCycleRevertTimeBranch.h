#pragma once
// Decides whether a device clock set back to before an event's stored window starts a new cycle.
// Only events whose configuration sets resetPayloadOnRevertedTime take part, and only when the
// present lies inside a schedule window that began before the stored one; otherwise the stored
// window stays and the event waits until its start comes round again.
#include <optional>

#include "events/EventCycleRevertTimeDecision.h"
#include "platform/time/DateTime.h"

class CycleSchedule;

class EventCycleRevertTimeBranch {
  public:
    static std::optional<EventCycleRevertTimeDecision> TryCreateNewCycleDecision(bool enabled,
                                                                                 const CycleSchedule* schedule,
                                                                                 platform::DateTime storedStart,
                                                                                 platform::DateTime now);
};
