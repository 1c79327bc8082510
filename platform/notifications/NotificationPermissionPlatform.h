#pragma once
// The system's notification permission. The headless build has no notification service and no
// permission dialog: the state is a value the host (or a test) sets, "not determined" until then.
// By default a request ends at once with what that state says; a scripted answer instead plays
// the player at a dialog that stays up: granting or denying after some real seconds, never, or
// "later" (allowing only after the game stopped waiting).
#include <cstdint>
#include <functional>

#include "platform/engine/Routine.h"

enum class NativePermissionState : int32_t { Granted = 0, NotDetermined = 1, Denied = 2, Blocked = 3 };
enum class NativeRequestResult : int32_t { Granted = 0, Denied = 1, NoAnswer = 2 };

const char* NativeRequestResultName(NativeRequestResult result);

// How the player answers the dialog of a request while the permission is not determined.
struct NativePermissionAnswer {
    enum class Kind : int32_t {
        AtOnce,     // no dialog: the request ends in the frame it starts, with the state's answer
        GrantAfter, // the dialog is answered "allow" after `seconds` of real time
        DenyAfter,  // the dialog is answered "don't allow" after `seconds` of real time
        Never,      // the dialog stays up: the request ends without an answer at its bound
        Later,      // as Never, but the player allows right after the request gave up: the state
                    // turns Granted once the callback has had its no-answer
    };
    Kind kind = Kind::AtOnce;
    double seconds = 0;
};

class NotificationPermissionPlatform {
  public:
    static NativePermissionState GetState() { return state_; }
    static void SetState(NativePermissionState state) { state_ = state; }

    // Asks the system and calls back with its answer: granted, denied (also when blocked), or no
    // answer while the state is not determined (nobody is there to answer a dialog).
    // With a scripted answer (other than AtOnce) and the state not determined, the dialog is
    // polled once per frame on the engine's unscaled clock for at most kRequestBoundSeconds; the
    // answer sets the state (Granted or Denied) before the callback.
    static platform::Routine RequestNative(std::function<void(NativeRequestResult)> callback);
    static constexpr double kRequestBoundSeconds = 120.0;

    static NativePermissionAnswer GetAnswer() { return answer_; }
    // A negative or non-finite time of a timed answer reads as 0.
    static void SetAnswer(NativePermissionAnswer answer);

    // Checks the permission at once and then every kGrantPollSeconds of the engine's unscaled
    // clock; calls back once: true at the first check that finds it granted, false at the first
    // check that finds timeoutSeconds passed. A time-out that is not a positive number checks
    // once. Never asks the system itself.
    static platform::Routine WaitUntilGranted(float timeoutSeconds, std::function<void(bool)> callback);
    static constexpr double kGrantPollSeconds = 0.5;

    // Requests made in this process, for tests.
    static int32_t RequestCount() { return requestCount_; }

    // Opens the system's settings page of this app. Headless, nothing changes: the page is only
    // counted (the host or a test sets the state the player leaves there).
    static void OpenSettings() { ++openSettingsCount_; }
    static int32_t OpenSettingsCount() { return openSettingsCount_; }

    // Not determined, answered at once, no requests and no settings opened.
    static void ResetForTests();

  private:
    static inline NativePermissionState state_ = NativePermissionState::NotDetermined;
    static inline NativePermissionAnswer answer_{};
    static inline int32_t requestCount_ = 0;
    static inline int32_t openSettingsCount_ = 0;
};
