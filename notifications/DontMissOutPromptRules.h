#pragma once
// When the game asks for the notification permission. The remote show level
// ("level_show_notification_popup") picks the mode: 1 or more, the don't-miss-out popup asks
// after that many won levels (it comes with the home flow) and again every ReshowWinInterval won
// levels while the permission is missing; 0 or less, the game asks during the loading screen of a
// start, and a request that would come after the loading screen waits for the next start.
// Pure decisions only; "not granted" is any state but Granted.
#include <cstdint>

#include "platform/notifications/NotificationPermissionPlatform.h"

enum class LoadingRequestDecision : int32_t { None = 0, RequestNow = 1, PendNextSession = 2 };
enum class NotifyMeAction : int32_t { RequestNative = 0, OpenSettings = 1 };

class DontMissOutPromptRules {
  public:
    static constexpr int32_t ReshowWinInterval = 10;
    static constexpr int32_t NeverShown = -1;
    // A denial faster than this came without a dialog: the system will not ask any more.
    static constexpr double NoDialogDenyThresholdSeconds = 0.5;
    static constexpr double PermissionRequestTimeoutSeconds = 120.0;

    static bool IsNewLogicEnabled(int32_t showLevel) { return showLevel > 0; }

    static LoadingRequestDecision ResolveLoadingRequest(int32_t showLevel, bool loadingDone,
                                                        NativePermissionState state) {
        if (state == NativePermissionState::Granted || showLevel > 0) return LoadingRequestDecision::None;
        return loadingDone ? LoadingRequestDecision::PendNextSession : LoadingRequestDecision::RequestNow;
    }

    static bool ShouldRequestPendingAtEntry(bool pending, int32_t cachedShowLevel,
                                            NativePermissionState state) {
        return pending && cachedShowLevel < 1 && !Granted(state);
    }

    // A player who never saw the popup and is already past the show level gets one catch-up show,
    // unless the system already refused.
    static bool ShouldMarkCatchUpShow(int32_t showLevel, int32_t lastShown, int32_t won,
                                      NativePermissionState state, bool nativeDenied) {
        return showLevel > 0 && lastShown == NeverShown && won > showLevel &&
               state == NativePermissionState::NotDetermined && !nativeDenied;
    }

    static bool ShouldShowCatchUp(int32_t showLevel, int32_t lastShown, NativePermissionState state,
                                  bool catchUpFlag) {
        return catchUpFlag && lastShown == NeverShown && showLevel > 0 && !Granted(state);
    }

    // The win that brings the won count to exactly the show level marks the first show.
    static bool ShouldMarkPendingFirstShow(int32_t showLevel, int32_t lastShown, int32_t won,
                                           NativePermissionState state) {
        return lastShown == NeverShown && showLevel > 0 && !Granted(state) && won == showLevel;
    }

    static bool IsFirstShow(int32_t showLevel, int32_t lastShown, int32_t won, NativePermissionState state,
                            bool pendingFirstShow) {
        return lastShown == NeverShown && showLevel > 0 && !Granted(state) &&
               (won == showLevel || pendingFirstShow);
    }

    // The first show, then every ReshowWinInterval won levels after the last one.
    static bool ShouldShow(int32_t showLevel, int32_t lastShown, int32_t won, NativePermissionState state,
                           bool pendingFirstShow) {
        if (lastShown == NeverShown) return IsFirstShow(showLevel, lastShown, won, state, pendingFirstShow);
        // 64-bit: a stored last shown near the integer's top must not wrap into "due".
        return !Granted(state) && showLevel > 0 &&
               static_cast<int64_t>(won) >= static_cast<int64_t>(lastShown) + ReshowWinInterval;
    }

    static bool ShouldFallBackToSettings(bool granted, double elapsedSeconds) {
        return !granted && elapsedSeconds < NoDialogDenyThresholdSeconds;
    }

    static NativeRequestResult AndroidRequestResult(bool allowed, bool timedOut, bool systemReportsDenied) {
        if (allowed) return NativeRequestResult::Granted;
        if (timedOut && !systemReportsDenied) return NativeRequestResult::NoAnswer;
        return NativeRequestResult::Denied;
    }

    static bool PermissionRequestTimedOut(double elapsedSeconds) {
        return elapsedSeconds >= PermissionRequestTimeoutSeconds;
    }

    static NotifyMeAction ResolveNotifyMe(bool nativeDenied, NativePermissionState state) {
        return nativeDenied || state == NativePermissionState::Denied || state == NativePermissionState::Blocked
                   ? NotifyMeAction::OpenSettings
                   : NotifyMeAction::RequestNative;
    }

  private:
    static bool Granted(NativePermissionState state) { return state == NativePermissionState::Granted; }
};
