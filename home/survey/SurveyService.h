#pragma once
// The external player survey: whether to offer it now, the player's progress with it, opening its
// page and noticing the return from the browser. Static; main thread only. Init runs once per run
// at start-up and notes, through the level hooks, whether the last level played was won.
#include <string>

#include "platform/bus/Event.h"
#include "platform/engine/Routine.h"

class SurveyService {
  public:
    // Without focus loss within this many unscaled seconds the return is not waited for.
    static constexpr float LeaveAppTimeoutSeconds = 2.f;

    // Once per run; later calls do nothing.
    static void Init();
    static bool IsInitialized() { return _isHooksRegistered; }

    // From level 21 on, after a won non-Nightmare level (isGameToHome), when the remote switch
    // is on and the player's progress allows it today.
    static bool CanShowSurvey(bool isGameToHome);
    static bool HasPendingReward();
    static void ConsumeWin() { _hasWonSinceLevelStart = false; }
    static bool HasWonSinceLevelStart() { return _hasWonSinceLevelStart; }
    // Ends when the player came back from the opened page, or at once / after the time-out when
    // the app never lost focus.
    static platform::Routine WaitForReturnFromExternalApp();
    static void MarkRewardClaimed();

    // Used by the popup.
    static void MarkShown();
    static void MarkLinkClicked();
    static void OpenSurveyLink();
    static bool HasInternet();
    static void TrackPopupOpen();
    static void TrackPopupClose(bool proceeded);

    static bool IsWatchingFocus() { return _isWatchingFocus; }
    // Unhooks and forgets everything (tests, and an engine that goes away).
    static void ResetForTests();

  private:
    static void StartWatchingFocus();
    static void StopWatchingFocus();
    static void OnFocusChanged(bool focused);
    static void OnLevelWon();
    static void OnLevelStart();

    static inline bool _hasWonSinceLevelStart = false;
    static inline bool _isHooksRegistered = false;
    static inline bool _isWatchingFocus = false;
    static inline bool _hasLeftApp = false;
    static inline bool _hasReturnedApp = false;
    static inline bool _isPopupOpenTracked = false;
};
