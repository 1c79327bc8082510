#pragma once
#include "events/rollback/EventCycleRollbackHomeRequest.h"
#include "events/rollback/EventCycleRollbackHookResult.h"

// The rollback layer's step for one event on home entry, before its ordinary cycle processing.
class IEventCycleRollbackHomeProcessor {
  public:
    virtual ~IEventCycleRollbackHomeProcessor() = default;
    // Never throws.
    virtual EventCycleRollbackHookResult ProcessHome(const EventCycleRollbackHomeRequest& request) = 0;
};
