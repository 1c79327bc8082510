#pragma once
// The notification-permission prompt's state in the device store and its start-up entry points.
// Here: the start-up side (the request during the loading screen, or deferred to the next start
// with "dmo_pending_loading_request"), the catch-up mark and the level-won mark of the first show.
// The home flow's side: whether the prompt is due now, recording its showing, and the notify-me
// action that asks the system.
#include <cstdint>

#include "platform/engine/Routine.h"

namespace platform {
class Behaviour;
}

class NotificationPermissionService {
  public:
    static constexpr const char* RcLevelKey = "level_show_notification_popup";
    static constexpr const char* PrefLastShownWonLevel = "dmo_last_shown_won_level";
    static constexpr const char* PrefNativeDenied = "dmo_native_denied";
    static constexpr const char* PrefPendingFirstShow = "dmo_pending_first_show";
    static constexpr const char* PrefCatchUpShow = "dmo_catch_up_show";
    static constexpr const char* PrefPendingLoadingRequest = "dmo_pending_loading_request";

    // Start-up, right after local notifications were entered: makes a request deferred by the
    // previous start when it is still wanted. The host runs the request.
    static void OnEntryStart(platform::Behaviour* host);
    // The first remote-values fetch of the start has completed (successfully or not): marks a
    // catch-up show when due, then asks now while the loading screen is up, or defers the request
    // to the next start when it is already done. At most one request per start.
    static void OnEntryRemoteConfigFetched(platform::Behaviour* host, bool leftLoading);

    // A level was won: marks the first show due when the won count is exactly the show level,
    // the popup was never shown and the permission is missing (flushed at once).
    static void OnLevelWon();
    // The first show is due now (the won count is the show level, or a marked first show).
    static bool IsFirstShowNow();
    // The home flow's test: the first show or a reshow (every 10 won levels after the last
    // showing) is due, or else a catch-up show, while the popup mode is on and the permission is
    // still missing.
    static bool ShouldShowNow();
    // The prompt is about to show: the present won count is stored, both show marks are cleared,
    // and the store is flushed at once (a crash must not show it twice).
    static void MarkShown();
    // The player chose to be notified. When the system will not ask any more (Denied, Blocked or
    // a refusal stored earlier) the settings screen opens and nothing is asked; otherwise the
    // system is asked: a grant subscribes to push messages (when the messaging backend is ready),
    // a refusal is kept in "dmo_native_denied" and, when it came faster than a dialog could be
    // answered (unscaled time), opens the settings screen.
    static platform::Routine HandleNotifyMe();
    // The request at loading: asks, logs the answer, subscribes to push messages after a grant.
    static platform::Routine RequestAtLoading();
    // Forgets the prompt's stored state (the five "dmo_" keys), flushed at once.
    static void ResetForDebug();
    // Forgets the one-request-per-start mark (tests: a case is a fresh process).
    static void ResetForTests() { loadingRequestStarted_ = false; }
    static bool LoadingRequestStarted() { return loadingRequestStarted_; }

    // The remote show level (the last fetched value, or the default table's before a fetch).
    static int32_t ShowLevel();
    static int32_t LastShownWonLevel();
    static bool NativeDenied();
    static bool PendingFirstShow();
    static bool CatchUpShow();
    static bool PendingLoadingRequest();
    // Won levels: the player record's next level minus 1 (0 without a record).
    static int32_t CurrentWonLevel();

  private:
    static void StartLoadingRequest(platform::Behaviour* host);
    static void TryMarkCatchUpShow();

    static inline bool loadingRequestStarted_ = false;
};
