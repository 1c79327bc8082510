#pragma once
// What the listeners of RollbackStarted and RollbackCompleted are told about one rewrite.
#include <string>

#include "events/rollback/EventCycleRollbackTypes.h"
#include "platform/time/DateTimeOffset.h"

struct EventCycleRollbackContext {
    std::string operationId;
    std::string eventId;
    EventCycleRollbackCycleIdentity sourceIdentity;
    EventCycleRollbackCycleIdentity targetIdentity;
    // Trusted now at offset zero; the zero value when the stored ticks are out of range.
    platform::DateTimeOffset trustedNow;
    EventCycleRollbackResult result = EventCycleRollbackResult::RestoredSnapshot;
    bool isRecoveryReplay = false;
};
