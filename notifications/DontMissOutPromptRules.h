#pragma once
// When the game asks for the notification permission. The remote show level
// ("level_show_notification_popup") picks the mode: 1 or more, the don't-miss-out popup asks
// after that many won levels (it comes with the home flow); 0 or less, the game asks during the
// loading screen of a start, and a request that would come after the loading screen waits for
// the next start. Pure decisions only; "not granted" is any state but Granted.
#include <cstdint>

#include "platform/notifications/NotificationPermissionPlatform.h"

enum class LoadingRequestDecision : int32_t { None = 0, RequestNow = 1, PendNextSession = 2 };

class DontMissOutPromptRules {
  public:
    static constexpr int32_t NeverShown = -1;

    static LoadingRequestDecision ResolveLoadingRequest(int32_t showLevel, bool loadingDone,
                                                        NativePermissionState state) {
        if (state == NativePermissionState::Granted || showLevel > 0) return LoadingRequestDecision::None;
        return loadingDone ? LoadingRequestDecision::PendNextSession : LoadingRequestDecision::RequestNow;
    }

    static bool ShouldRequestPendingAtEntry(bool pending, int32_t cachedShowLevel,
                                            NativePermissionState state) {
        return pending && cachedShowLevel < 1 && state != NativePermissionState::Granted;
    }

    // A player who never saw the popup and is already past the show level gets one catch-up show.
    static bool ShouldMarkCatchUpShow(int32_t showLevel, int32_t lastShown, int32_t won,
                                      NativePermissionState state, bool nativeDenied) {
        return showLevel > 0 && lastShown == NeverShown && won > showLevel &&
               state == NativePermissionState::NotDetermined && !nativeDenied;
    }

    // The level just won is the show level, the popup was never shown and the permission is
    // missing: the first show is due.
    static bool ShouldMarkFirstShowOnWin(int32_t showLevel, int32_t lastShown, int32_t won,
                                         NativePermissionState state) {
        return showLevel > 0 && won == showLevel && lastShown == NeverShown &&
               state != NativePermissionState::Granted;
    }
    // A marked show (first or catch-up) is due while the popup mode is on and the permission is
    // still missing; a permission granted meanwhile (from the system settings) needs no popup.
    static bool IsFirstShowDue(bool pendingFirstShow, bool catchUpShow, int32_t showLevel,
                               NativePermissionState state) {
        return (pendingFirstShow || catchUpShow) && showLevel > 0 && state != NativePermissionState::Granted;
    }
};
