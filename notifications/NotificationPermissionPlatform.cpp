/*
 * Answers permission requests from the state held in state_, and polls that state once per frame
 * for a grant until a time limit. Both routines report through an optional callback.
 */
#include "notifications/NotificationPermissionPlatform.h"

#include <cmath>

#include "platform/engine/Time.h"

const char* NativeRequestResultName(NativeRequestResult result) {
    switch (result) {
        case NativeRequestResult::Granted:
            return "Granted";
        case NativeRequestResult::Denied:
            return "Denied";
        case NativeRequestResult::NoAnswer:
            return "NoAnswer";
    }
    return "NoAnswer";
}

platform::Routine NotificationPermissionPlatform::RequestNative(
    std::function<void(NativeRequestResult)> callback) {
    ++requestCount_;
    NativeRequestResult result = NativeRequestResult::NoAnswer;
    switch (state_) {
        case NativePermissionState::Granted:
            result = NativeRequestResult::Granted;
            break;
        case NativePermissionState::Denied:
        // Blocked is reported as Denied too, so a caller that must tell them apart has to read the
        // state itself.
        case NativePermissionState::Blocked:
            result = NativeRequestResult::Denied;
            break;
        case NativePermissionState::NotDetermined:
            break;
    }
    if (callback) callback(result);
    co_return;
}

platform::Routine NotificationPermissionPlatform::WaitUntilGranted(float timeoutSeconds,
                                                                   std::function<void(bool)> callback) {
    // Unscaled: a paused game (time scale 0) must not stretch the bound.
    const double timeout = std::isfinite(timeoutSeconds) && timeoutSeconds > 0 ? timeoutSeconds : 0.0;
    // A zero, negative or non-finite timeout puts the end at the present time, so the loop is
    // skipped and the callback gets the current state at once.
    const double end = platform::Time::unscaledTimeAsDouble() + timeout;
    bool granted = state_ == NativePermissionState::Granted;
    while (!granted && platform::Time::unscaledTimeAsDouble() < end) {
        co_await platform::WaitForNextFrame{};
        // Read again before the deadline is tested: with a 1 s limit, a grant found on a frame at
        // 1.02 s still counts.
        granted = state_ == NativePermissionState::Granted;
    }
    if (callback) callback(granted);
}
