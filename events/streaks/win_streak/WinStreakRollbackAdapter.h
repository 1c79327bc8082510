#pragma once
// Keeps the win streak whole across the live-ops framework's clock-rollback transaction of its
// cycle window. Before the transaction resets the payload, a finished source cycle's payload is
// captured as the pending-end copy (which the end step of the home flow pays out later); after it,
// the copy is kept or dropped, the login-time baseline is rebased on trusted time when the target
// window is running, popups that show the old cycle are hidden and the manager's per-run flags
// are reset. Static, no state; main thread only (the handlers run inside the transaction).
#include <string>

#include "events/rollback/EventCycleRollbackTypes.h"

struct EventCycleRollbackContext;

class WinStreakRollbackAdapter {
  public:
    static constexpr const char* EventId = "win_streak";

    // Before the first scene: subscribes both handlers exactly once (removes, then adds).
    static void Register();
    // Removes both subscriptions (tests).
    static void Unregister();
    // A context of another event (or an empty one) is ignored by both.
    static void OnRollbackStarted(const EventCycleRollbackContext& context);
    static void OnRollbackCompleted(const EventCycleRollbackContext& context);
    // Hides the board and the unlock popup at once when either is showing (no completion action,
    // callbacks not held). Nothing without a frame manager.
    static void CloseStaleFrames();
    // The same form as WinStreakService::FormatCycleIdentity.
    static std::string FormatIdentity(const EventCycleRollbackCycleIdentity& identity);
};
