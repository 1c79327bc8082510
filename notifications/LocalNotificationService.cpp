#include "notifications/LocalNotificationService.h"

// Merging delivered notifications into the history, tracking an opened notification, cancelling
// what is scheduled, the permission check and the plan come with local notifications, each step
// guarded so that its exception is logged and ends the operation (a failed rebuild leaves the
// flag clear). Until then entry and rebuild only keep the flag.

void LocalNotificationService::OnEnterGame() {
    rebuiltSinceEnter_ = false;
}

void LocalNotificationService::Rebuild() {
    ++rebuildCount_;
    rebuiltSinceEnter_ = true;
}

void LocalNotificationService::RebuildOnQuit() {
    if (!rebuiltSinceEnter_) Rebuild();
}
