#pragma once
// Announces rewrites of an event's window and payload to other features: RollbackStarted before
// the rewrite is applied, RollbackCompleted once it is done.
//
// Listeners subscribe with a name, "Type.Method", that the failure line prints when the listener
// throws; a throwing listener is logged and the next one is called. Subscribing and unsubscribing
// are safe from any thread (each change swaps the list by compare-and-swap); a publish walks the
// list as it was when the publish began. Publishing from inside a listener on the same thread is
// rejected with an error line and calls nobody.
#include <string>

#include "events/rollback/EventCycleRollbackContext.h"
#include "platform/bus/Event.h"

class EventCycleRollbackEvents {
  public:
    using Listener = platform::Delegate<const EventCycleRollbackContext&>;

    // Appends the listener (an empty one is ignored); duplicates are allowed.
    static void SubscribeRollbackStarted(std::string listenerName, Listener listener);
    static void SubscribeRollbackCompleted(std::string listenerName, Listener listener);
    // Removes the last subscription equal to the listener; nothing when there is none.
    static void UnsubscribeRollbackStarted(const Listener& listener);
    static void UnsubscribeRollbackCompleted(const Listener& listener);

    static void PublishStarted(const EventCycleRollbackContext& context) { PublishStarted(&context); }
    static void PublishCompleted(const EventCycleRollbackContext& context) { PublishCompleted(&context); }
    // Without a context the listeners get an empty one and a failure line prints "<null-context>".
    static void PublishStarted(const EventCycleRollbackContext* context);
    static void PublishCompleted(const EventCycleRollbackContext* context);

    static int StartedListenerCount();
    static int CompletedListenerCount();
};
