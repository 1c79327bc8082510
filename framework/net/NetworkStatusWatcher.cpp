#include "framework/net/NetworkStatusWatcher.h"

#include "framework/net/HttpHelper.h"
#include "framework/net/NetSettings.h"
#include "platform/engine/Debug.h"
#include "platform/net/Network.h"

const char* NetworkStatusName(NetworkStatus status) {
    switch (status) {
        case NetworkStatus::Unknown:
            return "Unknown";
        case NetworkStatus::Offline:
            return "Offline";
        case NetworkStatus::WiFi:
            return "WiFi";
        case NetworkStatus::MobileData:
            return "MobileData";
    }
    return "Unknown";
}

std::string NetworkStatusWatcher::ConnectivityCheckUrl() {
    return NetSettings::ConnectivityCheckUrl();
}

void NetworkStatusWatcher::Awake() {
    if (instance_ && instance_.Get() != this) {
        platform::Object::Destroy(&gameObject());
        return;
    }
    instance_ = this;
    platform::Object::DontDestroyOnLoad(&gameObject());
}

void NetworkStatusWatcher::OnEnable() {
    if (instance_.Get() != this) return;  // a duplicate on its way out
    // A first offline reading is not trusted yet: it waits for the check like any other.
    const NetworkStatus reading = ReadStatus();
    currentStatus_ = reading == NetworkStatus::Offline ? NetworkStatus::Unknown : reading;
    pollRoutine_ = StartCoroutine(PollRoutine());
}

void NetworkStatusWatcher::OnDisable() {
    if (pollRoutine_.IsRunning()) StopCoroutine(pollRoutine_);
    pollRoutine_ = {};
    CancelVerify();
}

void NetworkStatusWatcher::OnDestroy() {
    if (instance_.Get() == this) instance_.Reset();
}

void NetworkStatusWatcher::OnApplicationFocus(bool focused) {
    if (focused) Refresh();
}

void NetworkStatusWatcher::Refresh() {
    SetStatus(ReadStatus());
}

NetworkStatus NetworkStatusWatcher::ReadStatus() {
    switch (platform::Network::Reachability()) {
        case platform::NetworkReachability::ReachableViaLocalAreaNetwork:
            return NetworkStatus::WiFi;
        case platform::NetworkReachability::ReachableViaCarrierDataNetwork:
            return NetworkStatus::MobileData;
        case platform::NetworkReachability::NotReachable:
            return NetworkStatus::Offline;
    }
    return NetworkStatus::Offline;
}

void NetworkStatusWatcher::SetStatus(NetworkStatus status) {
    if (status == currentStatus_) return;
    if (status == NetworkStatus::Offline) {
        TryVerifyOffline();
        return;
    }
    // A connected reading wins at once over a check still in flight.
    CancelVerify();
    CommitStatus(status);
}

void NetworkStatusWatcher::CommitStatus(NetworkStatus status) {
    currentStatus_ = status;
    OnStatusChanged.Invoke(status);
}

void NetworkStatusWatcher::TryVerifyOffline() {
    if (currentStatus_ == NetworkStatus::Offline || verifyRoutine_.IsRunning() || !isActiveAndEnabled())
        return;
    verifyRoutine_ = StartCoroutine(VerifyRoutine());
}

void NetworkStatusWatcher::CancelVerify() {
    // Stopping the routine also aborts its request.
    if (verifyRoutine_.IsRunning()) StopCoroutine(verifyRoutine_);
    verifyRoutine_ = {};
}

platform::Routine NetworkStatusWatcher::PollRoutine() {
    for (;;) {
        SetStatus(ReadStatus());
        platform::WaitForSecondsRealtime wait{pollInterval};
        co_await wait;
    }
}

platform::Routine NetworkStatusWatcher::VerifyRoutine() {
    bool reached = false;
    // Any answer the helper counts as a success (a 204, or any well-formed JSON) means the
    // internet is there; an error, a time-out or a login page in place of the answer does not.
    auto request = HttpHelper::Get<RawJson, ErrorResponse>(
        ConnectivityCheckUrl(), "", [&reached](ApiResponse<RawJson>) { reached = true; },
        [&reached](ErrorResponse) { reached = false; }, verifyTimeout);
    co_await std::move(request);

    verifyRoutine_ = {};
    platform::Debug::Log(std::string("Call api to verify network status, is online: ") +
                         (reached ? "True" : "False"));
    // The reading may have come back while the check ran; only a reading that is still offline
    // confirms the failure.
    if (!reached && ReadStatus() == NetworkStatus::Offline && currentStatus_ != NetworkStatus::Offline) {
        CommitStatus(NetworkStatus::Offline);
    }
}
