#pragma once
// One event's home entry as the rollback layer sees it.
#include <functional>
#include <string>

#include "events/rollback/EventCycleRollbackTypes.h"
#include "platform/time/DateTime.h"
#include "platform/time/DateTimeOffset.h"

struct EventCycleRollbackHomeRequest {
    std::string eventId;
    // The event's rollback configuration (an asset the resource folder owns); null for none.
    const EventCycleRollbackConfigSO* rollbackConfig = nullptr;
    // The clock that produced the two times below.
    EventCycleRollbackClockSource clockSource = EventCycleRollbackClockSource::LegacyLocal;
    // The observed instant (device time, trusted fallback time or trusted server time).
    platform::DateTimeOffset observedNow;
    // The same instant in the frame of the event's schedule: UTC when it works in UTC, else local.
    platform::DateTime resolvedNow;
    // Makes the event's default payload for a fresh cycle; may be empty.
    std::function<void()> initPayload;
};
