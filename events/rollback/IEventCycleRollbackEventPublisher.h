#pragma once
#include "events/rollback/EventCycleRollbackContext.h"

// Announces a rewrite of an event's window and payload.
class IEventCycleRollbackEventPublisher {
  public:
    virtual ~IEventCycleRollbackEventPublisher() = default;
    virtual void PublishStarted(const EventCycleRollbackContext& context) = 0;
    virtual void PublishCompleted(const EventCycleRollbackContext& context) = 0;
};
