/*
 * Keeps a callback paired with the action that detaches it, so that replacing, clearing or
 * destroying the binding takes the old callback off through the same path, Clear.
 */
#include "events/rollback/EventCycleRollbackTrustTimeBinding.h"

#include <exception>
#include <utility>

#include "events/rollback/EventCycleRollbackText.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Exceptions.h"

EventCycleRollbackTrustTimeBinding::~EventCycleRollbackTrustTimeBinding() {
    // A binding that outlives nothing must not leave a callback on a provider.
    try {
        Clear();
    } catch (const std::exception& e) {
        platform::Debug::LogException(e);
    }
}

void EventCycleRollbackTrustTimeBinding::Replace(const Action& subscribe, Action unsubscribe, Callback callback) {
    if (!subscribe) throw EventCycleRollbackText::NullArgument("subscribe");
    if (!unsubscribe) throw EventCycleRollbackText::NullArgument("unsubscribe");
    if (!callback) throw EventCycleRollbackText::NullArgument("callback");
    Clear();
    // Stored before subscribing, so that if subscribe attaches the callback and then throws, the
    // Clear below can still detach it.
    unsubscribe_ = std::move(unsubscribe);
    callback_ = std::move(callback);
    try {
        subscribe(callback_);
    } catch (const std::exception& subscribeError) {
        try {
            Clear();
        } catch (const std::exception& clearError) {
            // Both errors matter to whoever reads the log: one message carries them.
            throw platform::InvalidOperationException(
                std::string("One or more errors occurred. (") + subscribeError.what() + ") (" + clearError.what() + ")");
        }
        throw;
    }
}

void EventCycleRollbackTrustTimeBinding::Clear() {
    // Both members are emptied before the outside call, so a throwing unsubscribe leaves the
    // binding unbound and a second Clear does nothing.
    Action unsubscribe = std::move(unsubscribe_);
    Callback callback = std::move(callback_);
    // A moved-from std::function has an unspecified value, hence the explicit reset.
    unsubscribe_ = nullptr;
    callback_ = Callback();
    if (callback && unsubscribe) unsubscribe(callback);
}
