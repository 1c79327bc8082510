#include "platform/notifications/NotificationPermissionPlatform.h"

#include <cmath>
#include <cstdint>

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

void NotificationPermissionPlatform::SetAnswer(NativePermissionAnswer answer) {
    if (!std::isfinite(answer.seconds) || answer.seconds < 0) answer.seconds = 0;
    answer_ = answer;
}

void NotificationPermissionPlatform::ResetForTests() {
    state_ = NativePermissionState::NotDetermined;
    answer_ = {};
    requestCount_ = 0;
    openSettingsCount_ = 0;
}

platform::Routine NotificationPermissionPlatform::RequestNative(
    std::function<void(NativeRequestResult)> callback) {
    ++requestCount_;
    if (state_ == NativePermissionState::NotDetermined && answer_.kind != NativePermissionAnswer::Kind::AtOnce) {
        // The dialog is up. The answer is taken as it stands when the request starts, so a script
        // changed meanwhile only affects later requests.
        const NativePermissionAnswer answer = answer_;
        const double start = platform::Time::unscaledTimeAsDouble();
        const bool answersInTime = answer.kind == NativePermissionAnswer::Kind::GrantAfter ||
                                   answer.kind == NativePermissionAnswer::Kind::DenyAfter;
        const double answerAt = answersInTime ? start + answer.seconds : start + kRequestBoundSeconds + 1.0;
        const double end = start + kRequestBoundSeconds;
        NativeRequestResult result = NativeRequestResult::NoAnswer;
        while (true) {
            const double now = platform::Time::unscaledTimeAsDouble();
            if (state_ != NativePermissionState::NotDetermined) {
                // Settled elsewhere (the host, a test) while the dialog was up.
                result = state_ == NativePermissionState::Granted ? NativeRequestResult::Granted
                                                                  : NativeRequestResult::Denied;
                break;
            }
            if (now >= answerAt) {
                const bool grant = answer.kind == NativePermissionAnswer::Kind::GrantAfter;
                state_ = grant ? NativePermissionState::Granted : NativePermissionState::Denied;
                result = grant ? NativeRequestResult::Granted : NativeRequestResult::Denied;
                break;
            }
            if (now >= end) break;
            co_await platform::WaitForNextFrame{};
        }
        const bool allowsLater = answer.kind == NativePermissionAnswer::Kind::Later &&
                                 result == NativeRequestResult::NoAnswer;
        if (callback) callback(result);
        // The player allows once the game has stopped waiting: only a later check sees it.
        if (allowsLater && state_ == NativePermissionState::NotDetermined) state_ = NativePermissionState::Granted;
        co_return;
    }
    NativeRequestResult result = NativeRequestResult::NoAnswer;
    switch (state_) {
        case NativePermissionState::Granted:
            result = NativeRequestResult::Granted;
            break;
        case NativePermissionState::Denied:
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
    const double start = platform::Time::unscaledTimeAsDouble();
    bool granted = false;
    for (int64_t check = 1;; ++check) {
        if (state_ == NativePermissionState::Granted) {
            granted = true;
            break;
        }
        if (platform::Time::unscaledTimeAsDouble() - start >= timeout) break;
        // Checks on a fixed half-second grid from the start, so long frames do not drift them;
        // frames are stepped one at a time.
        const double nextCheck = start + static_cast<double>(check) * kGrantPollSeconds;
        do {
            co_await platform::WaitForNextFrame{};
        } while (platform::Time::unscaledTimeAsDouble() < nextCheck);
    }
    if (callback) callback(granted);
}
