#pragma once
// One callback subscribed to a provider's trusted-time arrival, with the action that takes it
// off again. Empty when nothing is bound.
#include <functional>

#include "platform/bus/Event.h"

class EventCycleRollbackTrustTimeBinding {
  public:
    using Callback = platform::Delegate<>;
    using Action = std::function<void(const Callback&)>;

    ~EventCycleRollbackTrustTimeBinding();

    // Clears the current binding, keeps the new unsubscribe and callback, and subscribes. A
    // subscription that fails is cleared again and its error raised (both errors in one when
    // the clearing fails too). Argument-null errors name the first missing argument.
    void Replace(const Action& subscribe, Action unsubscribe, Callback callback);
    // Unsubscribes the callback when both it and an unsubscribe are held; then forgets both.
    void Clear();
    bool IsBound() const { return static_cast<bool>(callback_); }

  private:
    Action unsubscribe_;
    Callback callback_;
};
