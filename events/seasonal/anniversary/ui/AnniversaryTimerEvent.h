#pragma once
// The countdown to the anniversary session's end, on the guard's clock: it ticks on real time from
// a snapshot, so a clock turned back does not make it jump.
#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class GameObject;
class Text;
}  // namespace platform

class AnniversaryTimerEvent : public platform::Behaviour {
  public:
    // A text with the countdown, built under parent; answers the countdown.
    static AnniversaryTimerEvent* Build(platform::GameObject& parent);

    platform::Ref<platform::Text> txt;
    // Runs once when the time is up (its listeners are forgotten then while canResetCallback).
    std::function<void()> onFinishedTime;
    bool canResetCallback = true;

    void ForceRefreshImmediate();
};
