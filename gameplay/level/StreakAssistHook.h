#pragma once
// Raised when streak assist has granted its level-start boosters, so the level's screens can
// show them, and when a level under streak assist fails. Listeners add and remove themselves; a
// raise walks the list as it was.
#include "platform/bus/Event.h"

class StreakAssistHook {
  public:
    static void RegisterOnStreakAssistGranted(const platform::Delegate<>& callback) { onGranted_.Add(callback); }
    static void UnregisterOnStreakAssistGranted(const platform::Delegate<>& callback) {
        onGranted_.Remove(callback);
    }
    static void InvokeOnStreakAssistGranted() { onGranted_.Invoke(); }

    // Raised when a level with streak assist running is given up (lost or left); the assist's
    // streak reset listens once it is built.
    static void RegisterOnStreakAssistFailed(const platform::Delegate<>& callback) { onFailed_.Add(callback); }
    static void UnregisterOnStreakAssistFailed(const platform::Delegate<>& callback) {
        onFailed_.Remove(callback);
    }
    static void InvokeOnStreakAssistFailed() { onFailed_.Invoke(); }

  private:
    static inline platform::Event<> onGranted_;
    static inline platform::Event<> onFailed_;
};
