/*
 * Keeps two process-wide listener lists, one for the start of a rewrite and one for its
 * completion, and calls their listeners in subscription order on the publishing thread.
 * Subscribing and unsubscribing hand a change to the list's Update, while a publish loads the
 * current list once and walks it. One per-thread flag serves both lists and refuses nested
 * publishes. What a listener throws ends in an error line, so it stops neither the other listeners
 * nor the publisher.
 */
#include "events/rollback/EventCycleRollbackEvents.h"

#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include "platform/bus/Event.h"
#include "platform/engine/Debug.h"

namespace {

struct Subscription {
    std::string name;
    EventCycleRollbackEvents::Listener listener;
};
using List = std::vector<Subscription>;

// Swapped whole by compare-and-swap, so subscribing from any thread is safe.
using ListenerList = platform::detail::AtomicEventSlot<List>;

ListenerList& Started() {
    static ListenerList list;
    return list;
}
ListenerList& Completed() {
    static ListenerList list;
    return list;
}

// Shared by both lists: a Started listener that publishes Completed on the same thread is refused
// too, while other threads can still publish.
thread_local bool isPublishing = false;

void Subscribe(ListenerList& list, std::string name, EventCycleRollbackEvents::Listener listener) {
    if (!listener) return;
    // Copied inside: a lost race runs the change again.
    list.Update([&](List& l) { l.push_back({name, listener}); });
}

void Unsubscribe(ListenerList& list, const EventCycleRollbackEvents::Listener& listener) {
    list.Update([&](List& l) {
        for (auto it = l.rbegin(); it != l.rend(); ++it) {
            if (it->listener == listener) {
                // A reverse iterator's base() points one element further on, so std::next is
                // needed to hit the match itself. For A, B, A the search stops at the last A,
                // erase removes index 2, and A, B remain.
                l.erase(std::next(it).base());
                return;
            }
        }
    });
}

std::string Shown(const std::string& text) { return text.empty() ? "<empty>" : text; }

void LogListenerFailure(const char* phase, const EventCycleRollbackContext* context, const std::string& listenerName,
                        const std::string& message) {
    // The text is put together inside the try as well, so a failed allocation while building the
    // line is swallowed too.
    try {
        const std::string eventId = context ? Shown(context->eventId) : "<null-context>";
        const std::string operationId = context ? Shown(context->operationId) : "<null-context>";
        platform::Debug::LogError(std::string("EventCycleRollback ") + phase + " listener failed. eventId=" + eventId +
                                  "; operationId=" + operationId +
                                  "; listener=" + (listenerName.empty() ? "<null>" : listenerName) +
                                  "; error=" + message);
    } catch (...) {
        // Logging a listener's failure must not become a failure of the publish.
    }
}

void Publish(ListenerList& list, const char* phase, const EventCycleRollbackContext* context) {
    if (isPublishing) {
        try {
            platform::Debug::LogError(std::string("EventCycleRollback ") + phase +
                                      " publish rejected because dispatch is already in progress.");
        } catch (...) {
        }
        return;
    }
    // Clears the flag on each way out, including the early return below; a flag left set would
    // refuse later publishes on this thread.
    struct Flag {
        Flag() { isPublishing = true; }
        ~Flag() { isPublishing = false; }
    } flag;
    const EventCycleRollbackContext empty;
    const EventCycleRollbackContext& handed = context ? *context : empty;
    // The shared pointer keeps this list alive through the loop even when a listener subscribes or
    // unsubscribes and the slot takes a new one. A listener removed during the publish can
    // therefore still be called this once.
    const std::shared_ptr<const List> listeners = list.Load();
    if (!listeners) return;
    for (const Subscription& s : *listeners) {
        try {
            s.listener(handed);
        } catch (const std::exception& e) {
            LogListenerFailure(phase, context, s.name, e.what() ? e.what() : "<unavailable>");
        } catch (...) {
            LogListenerFailure(phase, context, s.name, "<unavailable>");
        }
    }
}

}  // namespace

void EventCycleRollbackEvents::SubscribeRollbackStarted(std::string listenerName, Listener listener) {
    Subscribe(Started(), std::move(listenerName), std::move(listener));
}
void EventCycleRollbackEvents::SubscribeRollbackCompleted(std::string listenerName, Listener listener) {
    Subscribe(Completed(), std::move(listenerName), std::move(listener));
}
void EventCycleRollbackEvents::UnsubscribeRollbackStarted(const Listener& listener) {
    Unsubscribe(Started(), listener);
}
void EventCycleRollbackEvents::UnsubscribeRollbackCompleted(const Listener& listener) {
    Unsubscribe(Completed(), listener);
}
void EventCycleRollbackEvents::PublishStarted(const EventCycleRollbackContext* context) {
    Publish(Started(), "Started", context);
}
void EventCycleRollbackEvents::PublishCompleted(const EventCycleRollbackContext* context) {
    Publish(Completed(), "Completed", context);
}
int EventCycleRollbackEvents::StartedListenerCount() {
    auto l = Started().Load();
    return l ? static_cast<int>(l->size()) : 0;
}
int EventCycleRollbackEvents::CompletedListenerCount() {
    auto l = Completed().Load();
    return l ? static_cast<int>(l->size()) : 0;
}
