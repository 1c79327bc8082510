#pragma once
// Turns the live-ops framework's rollback notice for "ca2_cardtreasures" into the card-treasures
// offer's runtime state. The notice may come before the manager or the player record exists, so
// the decided mode is kept in the device store until the manager applies it once, after the
// record has loaded. Main thread only.
#include <cstdint>

#include "events/rollback/EventCycleRollbackTypes.h"
#include "platform/time/DateTimeOffset.h"

enum class BirthdayIap2SessionState;
struct EventCycleRollbackContext;

enum class BirthdayIap2RollbackReconcileMode : int32_t {
    NoEvent = 0,
    FreshTarget = 1,
    RestoredSnapshot = 2,
};
const char* ToString(BirthdayIap2RollbackReconcileMode mode);

// What the runtime becomes after a reconciliation.
struct BirthdayIap2RollbackRuntimePlan {
    bool SessionActive = false;
    bool PendingFinished = false;
    bool JustStarted = false;
    bool ShouldStartTimer() const { return SessionActive; }
    friend bool operator==(const BirthdayIap2RollbackRuntimePlan&, const BirthdayIap2RollbackRuntimePlan&) = default;
};

// The pure decisions.
class BirthdayIap2RollbackReconcileLogic {
  public:
    // RestoredSnapshot for a restored payload; a fresh payload is FreshTarget only when the target
    // window is valid and trusted now lies in [start, end); NoEvent otherwise.
    static BirthdayIap2RollbackReconcileMode Resolve(EventCycleRollbackResult result,
                                                     const EventCycleRollbackCycleIdentity& targetIdentity,
                                                     platform::DateTimeOffset trustedNow);
    // Only a restored snapshot with a payload brings anything back; every other case is all false.
    static BirthdayIap2RollbackRuntimePlan ResolveRuntimePlan(BirthdayIap2RollbackReconcileMode mode, bool hasPayload,
                                                              BirthdayIap2SessionState sessionState,
                                                              bool payloadPendingFinished, bool payloadJustStarted);
    static bool ShouldRestoreJustStarted(BirthdayIap2RollbackReconcileMode mode, bool payloadFlag);
    static bool ShouldRestoreActiveSession(BirthdayIap2RollbackReconcileMode mode, BirthdayIap2SessionState state);
    // For the start-up restore: a running state, the record's active mirror, or a pending finish.
    static bool ShouldAttemptSessionRestore(bool activeMirror, bool pendingFinished,
                                            BirthdayIap2SessionState currentState);
};

class BirthdayIap2RollbackAdapter {
  public:
    static constexpr const char* PendingModeKey = "birthday_iap2_pending_rollback_reconcile_mode";

    // Before the first scene: subscribes OnRollbackCompleted exactly once (removes, then adds).
    static void Register();
    // Removes the subscription (tests).
    static void Unregister();
    static void OnRollbackCompleted(const EventCycleRollbackContext& context);

    // A valid mode is written and flushed (true); anything else writes nothing (false).
    static bool PersistPendingReconcileMode(BirthdayIap2RollbackReconcileMode mode);
    // A stored mode 0..2 (kept in place); an absent key is false; any other stored value is deleted.
    static bool TryPeekPendingReconcileMode(BirthdayIap2RollbackReconcileMode& mode);
    static bool IsValidReconcileMode(int32_t mode) { return mode >= 0 && mode <= 2; }
    static void ClearPendingReconcileMode();
};
