#pragma once
// The system's notification permission. The headless build has no notification service and no
// permission dialog: the state is a value the host (or a test) sets, "not determined" until then,
// and a request ends at once with what that state says.
#include <cstdint>
#include <functional>

#include "platform/engine/Routine.h"

enum class NativePermissionState : int32_t { Granted = 0, NotDetermined = 1, Denied = 2, Blocked = 3 };
enum class NativeRequestResult : int32_t { Granted = 0, Denied = 1, NoAnswer = 2 };

const char* NativeRequestResultName(NativeRequestResult result);

class NotificationPermissionPlatform {
  public:
    static NativePermissionState GetState() { return state_; }
    static void SetState(NativePermissionState state) { state_ = state; }

    // Asks the system and calls back with its answer: granted, denied (also when blocked), or no
    // answer while the state is not determined (nobody is there to answer a dialog).
    static platform::Routine RequestNative(std::function<void(NativeRequestResult)> callback);

    // Checks the permission once per frame, for at most timeoutSeconds of the engine's unscaled
    // clock, then calls back once with whether it was granted (at once when it already is). A
    // time-out that is not a positive number checks once. Never asks the system itself.
    static platform::Routine WaitUntilGranted(float timeoutSeconds, std::function<void(bool)> callback);

    // Requests made in this process, for tests.
    static int32_t RequestCount() { return requestCount_; }

  private:
    static inline NativePermissionState state_ = NativePermissionState::NotDetermined;
    static inline int32_t requestCount_ = 0;
};
