/*
 * Joins the watcher's change event in Start and leaves it in OnDestroy; an offline announcement
 * and a direct call both end in TryShowNoConnectionPopUp, which leaves the verdict and the display
 * to the subclass.
 */
#include "framework/net/NoConnectionService.h"

#include "platform/engine/Debug.h"

NoConnectionService* NoConnectionService::Instance() {
    if (isQuit_) return nullptr;
    if (!instance_) instance_ = platform::FindObjectOfType<NoConnectionService>();
    return instance_.Get();
}

void NoConnectionService::Awake() {
    platform::Object::DontDestroyOnLoad(&gameObject());
}

void NoConnectionService::Start() {
    // The watcher claims its instance in Awake, so one that wakes in the same scene load is
    // already there by Start.
    watcher_ = NetworkStatusWatcher::Instance();
    if (watcher_) watcher_->OnStatusChanged.Add(this, &NoConnectionService::OnNetworkStatusChanged);
}

void NoConnectionService::OnDestroy() {
    if (watcher_) watcher_->OnStatusChanged.Remove(this, &NoConnectionService::OnNetworkStatusChanged);
    watcher_.Reset();
}

void NoConnectionService::OnNetworkStatusChanged(NetworkStatus status) {
    // The watcher records Offline before it raises the event, so the IsConnected test inside
    // already sees it.
    if (status == NetworkStatus::Offline) TryShowNoConnectionPopUp();
}

void NoConnectionService::TryShowNoConnectionPopUp() {
    // Unknown counts as not connected: the entry scene's call may come before the first check ended.
    NetworkStatusWatcher* watcher = NetworkStatusWatcher::Instance();
    if (!watcher || watcher->IsConnected()) return;
    if (IsAllowedToShow()) {
        ShowNoConnectionPopUp();
    } else {
        platform::Debug::Log("[NoConnection] Not allowed to show popup for current campaign.");
    }
}
