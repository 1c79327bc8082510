#include "notifications/NotificationPermissionPlatform.h"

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
        case NativePermissionState::Blocked:
            result = NativeRequestResult::Denied;
            break;
        case NativePermissionState::NotDetermined:
            break;
    }
    if (callback) callback(result);
    co_return;
}
