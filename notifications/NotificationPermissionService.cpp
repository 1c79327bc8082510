/*
 * Keeps the permission prompt's progress as integers in the device store and combines it with the
 * won-level count, the remote show level and the system's permission state. DontMissOutPromptRules
 * makes the decisions; the code here gathers their inputs and stores the outcome. At start-up
 * OnEntryStart comes before OnEntryRemoteConfigFetched, and loadingRequestStarted_ keeps the
 * second from asking again. Later a won level may store the first-show mark, the home flow tests
 * ShouldShowNow, calls MarkShown before the popup, and runs HandleNotifyMe if the player agreed.
 */
#include "notifications/NotificationPermissionService.h"

#include <string>
#include <string_view>

#include "notifications/DontMissOutPromptRules.h"
#include "platform/notifications/NotificationPermissionPlatform.h"
#include "platform/engine/Component.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Time.h"
#include "platform/store/DeviceStore.h"
#include "player_data/record/GameData.h"
#include "remote_config/CV_Data.h"
#include "remote_config/FirebaseManager.h"

namespace {

platform::DeviceStore* Store() {
    return platform::Engine::CurrentStore();
}

// Without a device store reads give the fallback and WriteInt does nothing, so the prompt then
// looks never shown, with no marks set.
int32_t ReadInt(std::string_view key, int32_t fallback) {
    auto* store = Store();
    return store ? store->GetInt(key, fallback) : fallback;
}

// Flags count as set only when the stored value is exactly 1.
bool ReadFlag(std::string_view key) {
    return ReadInt(key, 0) == 1;
}

void WriteInt(std::string_view key, int32_t value) {
    if (auto* store = Store()) {
        store->SetInt(key, value);
        store->Flush();
    }
}

// Push messages need the permission; the backend subscribes once per process.
void SubscribeMessagingIfReady() {
    if (FirebaseManager::IsReady() && FirebaseManager::Exists()) FirebaseManager::Instance()->SubscribeMessaging();
}

}  // namespace

int32_t NotificationPermissionService::ShowLevel() {
    return CV_Data::GetIntData(RcLevelKey);
}
int32_t NotificationPermissionService::LastShownWonLevel() {
    return ReadInt(PrefLastShownWonLevel, DontMissOutPromptRules::NeverShown);
}
bool NotificationPermissionService::NativeDenied() {
    return ReadFlag(PrefNativeDenied);
}
bool NotificationPermissionService::PendingFirstShow() {
    return ReadFlag(PrefPendingFirstShow);
}
bool NotificationPermissionService::CatchUpShow() {
    return ReadFlag(PrefCatchUpShow);
}
bool NotificationPermissionService::PendingLoadingRequest() {
    return ReadFlag(PrefPendingLoadingRequest);
}

int32_t NotificationPermissionService::CurrentWonLevel() {
    const GameData* record = GameData::Instance();
    return record ? record->Level() - 1 : 0;
}

void NotificationPermissionService::OnEntryStart(platform::Behaviour* host) {
    // The flag is static and outlives one entry; left set, it would make a second entry in the
    // same process skip its request after the fetch.
    loadingRequestStarted_ = false;
    if (DontMissOutPromptRules::ShouldRequestPendingAtEntry(PendingLoadingRequest(), ShowLevel(),
                                                            NotificationPermissionPlatform::GetState())) {
        StartLoadingRequest(host);
    }
}

void NotificationPermissionService::OnEntryRemoteConfigFetched(platform::Behaviour* host, bool leftLoading) {
    // Comes before the early return, so a request already begun by OnEntryStart does not suppress
    // the catch-up mark.
    TryMarkCatchUpShow();
    if (loadingRequestStarted_) return;
    switch (DontMissOutPromptRules::ResolveLoadingRequest(ShowLevel(), leftLoading,
                                                          NotificationPermissionPlatform::GetState())) {
        case LoadingRequestDecision::RequestNow:
            StartLoadingRequest(host);
            break;
        case LoadingRequestDecision::PendNextSession:
            WriteInt(PrefPendingLoadingRequest, 1);
            break;
        case LoadingRequestDecision::None:
            // Drops a request deferred by an earlier start that is no longer wanted; the test
            // spares a write and flush when nothing is stored.
            if (PendingLoadingRequest()) WriteInt(PrefPendingLoadingRequest, 0);
            break;
    }
}

void NotificationPermissionService::StartLoadingRequest(platform::Behaviour* host) {
    // Without a host nothing could run the request; a deferred request stays stored.
    if (!host) {
        platform::Debug::LogWarning("[Notification] No host to run the loading request");
        return;
    }
    loadingRequestStarted_ = true;
    // Cleared before the system is asked, so a request cut short by the game closing is not
    // repeated from this mark at the next start.
    WriteInt(PrefPendingLoadingRequest, 0);
    host->StartCoroutine(RequestAtLoading());
}

platform::Routine NotificationPermissionService::RequestAtLoading() {
    // Stays NoAnswer if the request ends without calling back, so only an explicit grant leads to
    // the subscription.
    NativeRequestResult result = NativeRequestResult::NoAnswer;
    co_await NotificationPermissionPlatform::RequestNative(
        [&result](NativeRequestResult answer) { result = answer; });
    platform::Debug::Log(std::string("[Notification] Loading request result: ") +
                         NativeRequestResultName(result));
    if (result == NativeRequestResult::Granted) SubscribeMessagingIfReady();
}

void NotificationPermissionService::TryMarkCatchUpShow() {
    // Either mark already stands for a show still to come, so no second one is stored.
    if (CatchUpShow() || PendingFirstShow()) return;
    if (DontMissOutPromptRules::ShouldMarkCatchUpShow(ShowLevel(), LastShownWonLevel(), CurrentWonLevel(),
                                                      NotificationPermissionPlatform::GetState(),
                                                      NativeDenied())) {
        WriteInt(PrefCatchUpShow, 1);
    }
}

void NotificationPermissionService::OnLevelWon() {
    // The mark outlives later wins. With a show level of 7 it is stored when the record reaches
    // level 8 (7 won); at 8 won the count no longer matches, but IsFirstShowNow still passes the
    // mark to the rules.
    if (PendingFirstShow()) return;
    if (DontMissOutPromptRules::ShouldMarkPendingFirstShow(ShowLevel(), LastShownWonLevel(), CurrentWonLevel(),
                                                           NotificationPermissionPlatform::GetState())) {
        WriteInt(PrefPendingFirstShow, 1);
    }
}

bool NotificationPermissionService::IsFirstShowNow() {
    return DontMissOutPromptRules::IsFirstShow(ShowLevel(), LastShownWonLevel(), CurrentWonLevel(),
                                               NotificationPermissionPlatform::GetState(), PendingFirstShow());
}

bool NotificationPermissionService::ShouldShowNow() {
    const int32_t showLevel = ShowLevel();
    const int32_t lastShown = LastShownWonLevel();
    const NativePermissionState state = NotificationPermissionPlatform::GetState();
    // The catch-up test takes no won count: that was weighed when TryMarkCatchUpShow stored the
    // mark, and it is asked only when the regular test fails.
    return DontMissOutPromptRules::ShouldShow(showLevel, lastShown, CurrentWonLevel(), state, PendingFirstShow()) ||
           DontMissOutPromptRules::ShouldShowCatchUp(showLevel, lastShown, state, CatchUpShow());
}

void NotificationPermissionService::MarkShown() {
    auto* store = Store();
    if (!store) {
        platform::Debug::LogWarning("[Notification] No device store: the prompt's showing is not kept");
        return;
    }
    // This count is the base for the next reshow: shown at 7 won levels, the prompt is due again
    // at 17 if the permission is still missing. The three values share one flush instead of going
    // through WriteInt, which flushes each time.
    store->SetInt(PrefLastShownWonLevel, CurrentWonLevel());
    store->SetInt(PrefPendingFirstShow, 0);
    store->SetInt(PrefCatchUpShow, 0);
    store->Flush();
}

// Touches stored keys only; loadingRequestStarted_ lives in memory and keeps its value.
void NotificationPermissionService::ResetForDebug() {
    auto* store = Store();
    if (!store) return;
    // Deleted, not zeroed, so that the last-shown level reads as NeverShown again whatever that
    // constant's value is.
    for (const char* key : {PrefLastShownWonLevel, PrefNativeDenied, PrefPendingFirstShow, PrefCatchUpShow,
                            PrefPendingLoadingRequest})
        store->DeleteKey(key);
    store->Flush();
}

platform::Routine NotificationPermissionService::HandleNotifyMe() {
    if (DontMissOutPromptRules::ResolveNotifyMe(NativeDenied(), NotificationPermissionPlatform::GetState()) ==
        NotifyMeAction::OpenSettings) {
        NotificationPermissionPlatform::OpenSettings();
        co_return;
    }
    // Real time: a paused or slowed game must not make a dialog-less refusal look answered.
    const double askedAt = platform::Time::unscaledTimeAsDouble();
    NativeRequestResult result = NativeRequestResult::NoAnswer;
    co_await NotificationPermissionPlatform::RequestNative(
        [&result](NativeRequestResult answer) { result = answer; });
    const double elapsed = platform::Time::unscaledTimeAsDouble() - askedAt;
    platform::Debug::Log(std::string("[Notification] Notify-me request result: ") + NativeRequestResultName(result));
    switch (result) {
        case NativeRequestResult::Granted:
            SubscribeMessagingIfReady();
            break;
        case NativeRequestResult::Denied:
            // Stored before the settings screen may open, so the next call already passes this
            // refusal to ResolveNotifyMe.
            WriteInt(PrefNativeDenied, 1);
            if (DontMissOutPromptRules::ShouldFallBackToSettings(false, elapsed))
                NotificationPermissionPlatform::OpenSettings();
            break;
        // Nothing is stored without an answer, so this outcome does not count as a refusal the
        // next time the player chooses to be notified.
        case NativeRequestResult::NoAnswer:
            break;
    }
}
