/*
 * Listeners run on the coordinator's own thread before either call returns, and what they throw is
 * logged there, not passed back.
 */
#include "events/rollback/EventCycleRollbackEventPublisher.h"

#include "events/rollback/EventCycleRollbackEvents.h"

void EventCycleRollbackEventPublisher::PublishStarted(const EventCycleRollbackContext& context) {
    EventCycleRollbackEvents::PublishStarted(context);
}

void EventCycleRollbackEventPublisher::PublishCompleted(const EventCycleRollbackContext& context) {
    EventCycleRollbackEvents::PublishCompleted(context);
}
