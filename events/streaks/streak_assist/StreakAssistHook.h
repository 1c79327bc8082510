#pragma once
// Raised when streak assist has granted its level-start boosters, so the level's screens can
// show them. Listeners add and remove themselves; a raise walks the list as it was.
#include "platform/bus/Event.h"

class StreakAssistHook {
  public:
    static void RegisterOnStreakAssistGranted(const platform::Delegate<>& callback) { onGranted_.Add(callback); }
    static void UnregisterOnStreakAssistGranted(const platform::Delegate<>& callback) {
        onGranted_.Remove(callback);
    }
    static void InvokeOnStreakAssistGranted() { onGranted_.Invoke(); }

  private:
    static inline platform::Event<> onGranted_;
};
