#pragma once
// The coordinator's publisher: forwards to the static EventCycleRollbackEvents.
#include "events/rollback/IEventCycleRollbackEventPublisher.h"

class EventCycleRollbackEventPublisher : public IEventCycleRollbackEventPublisher {
  public:
    void PublishStarted(const EventCycleRollbackContext& context) override;
    void PublishCompleted(const EventCycleRollbackContext& context) override;
};
