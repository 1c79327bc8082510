/*
 * Turns a finished clock rollback of this offer's event cycle into a reconcile mode and hands it
 * to the manager. The decision functions are pure, working only on their arguments, while the
 * adapter part touches the device store, the player record and the manager. A result is first
 * saved under PendingModeKey, then the last-seen time is rebased, and then the manager applies the
 * mode. Without a manager only the record's two mirrors are set, and the saved mode stays until it
 * is cleared.
 */
#include "shop/deals/card_treasures/BirthdayIap2RollbackAdapter.h"

#include "events/rollback/EventCycleRollbackContext.h"
#include "events/rollback/EventCycleRollbackEvents.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/store/DeviceStore.h"
#include "player_data/record/GameData.h"
#include "shop/deals/card_treasures/BirthdayIap2Manager.h"
#include "shop/deals/card_treasures/BirthdayIap2Payload.h"
#include "shop/deals/card_treasures/BirthdayIap2Service.h"
#include "shop/deals/card_treasures/BirthdayIap2SessionLogic.h"

namespace {

using Mode = BirthdayIap2RollbackReconcileMode;

// InvalidClockRollback counts as running here, so a restored snapshot in that state keeps its
// session and timer instead of being shut down.
bool IsRunningState(BirthdayIap2SessionState state) {
    return state == BirthdayIap2SessionState::Active || state == BirthdayIap2SessionState::InvalidClockRollback;
}

constexpr const char* kListenerName = "BirthdayIap2RollbackAdapter.OnRollbackCompleted";

}  // namespace

const char* ToString(BirthdayIap2RollbackReconcileMode mode) {
    switch (mode) {
        case Mode::NoEvent: return "NoEvent";
        case Mode::FreshTarget: return "FreshTarget";
        case Mode::RestoredSnapshot: return "RestoredSnapshot";
    }
    return "Unknown";
}

// ---- pure decisions ----

BirthdayIap2RollbackReconcileMode BirthdayIap2RollbackReconcileLogic::Resolve(
    EventCycleRollbackResult result, const EventCycleRollbackCycleIdentity& targetIdentity,
    platform::DateTimeOffset trustedNow) {
    // A restored snapshot is accepted without looking at the target window; only the fallback
    // result has to prove that trusted time lies inside it.
    if (result == EventCycleRollbackResult::RestoredSnapshot) return Mode::RestoredSnapshot;
    if (result == EventCycleRollbackResult::InitializedFallback && targetIdentity.IsValid()) {
        const int64_t now = trustedNow.UtcTicks();
        // The start is inside the window and the end is not: with a window of 100 to 200 ticks,
        // 100 and 199 give FreshTarget, while 200 gives NoEvent.
        if (now >= targetIdentity.startUtcTicks && now < targetIdentity.endUtcTicks) return Mode::FreshTarget;
    }
    return Mode::NoEvent;
}

BirthdayIap2RollbackRuntimePlan BirthdayIap2RollbackReconcileLogic::ResolveRuntimePlan(
    BirthdayIap2RollbackReconcileMode mode, bool hasPayload, BirthdayIap2SessionState sessionState,
    bool payloadPendingFinished, bool payloadJustStarted) {
    // Both FreshTarget and NoEvent yield the default plan, even when a payload exists; only a
    // restored snapshot carries runtime state over. An Active one that is not pending and has just
    // started gives true, false, true.
    if (mode != Mode::RestoredSnapshot || !hasPayload) return {};
    return {IsRunningState(sessionState), payloadPendingFinished, payloadJustStarted};
}

bool BirthdayIap2RollbackReconcileLogic::ShouldRestoreJustStarted(BirthdayIap2RollbackReconcileMode mode,
                                                                 bool payloadFlag) {
    return payloadFlag && mode == Mode::RestoredSnapshot;
}

bool BirthdayIap2RollbackReconcileLogic::ShouldRestoreActiveSession(BirthdayIap2RollbackReconcileMode mode,
                                                                   BirthdayIap2SessionState state) {
    return mode == Mode::RestoredSnapshot && IsRunningState(state);
}

// One sign is enough: with the state NotStarted but the active mirror still set, a restore is
// attempted.
bool BirthdayIap2RollbackReconcileLogic::ShouldAttemptSessionRestore(bool activeMirror, bool pendingFinished,
                                                                    BirthdayIap2SessionState currentState) {
    return IsRunningState(currentState) || activeMirror || pendingFinished;
}

// ---- adapter ----

void BirthdayIap2RollbackAdapter::Register() {
    // Removed first: a second registration (a restarted boot, tests) must not deliver twice.
    Unregister();
    EventCycleRollbackEvents::SubscribeRollbackCompleted(kListenerName, &BirthdayIap2RollbackAdapter::OnRollbackCompleted);
}

void BirthdayIap2RollbackAdapter::Unregister() {
    EventCycleRollbackEvents::UnsubscribeRollbackCompleted(&BirthdayIap2RollbackAdapter::OnRollbackCompleted);
}

void BirthdayIap2RollbackAdapter::OnRollbackCompleted(const EventCycleRollbackContext& context) {
    // The event is shared by other cycles, so results for a different event id must not touch this
    // offer.
    if (context.eventId != BirthdayIap2Service::EventId) return;
    const Mode mode = BirthdayIap2RollbackReconcileLogic::Resolve(context.result, context.targetIdentity,
                                                                  context.trustedNow);
    platform::Debug::Log(std::string("[BirthdayIap2] rollback reconciliation ") + ToString(mode));
    // Kept first, so a crash before the runtime took it still applies it at the next start.
    PersistPendingReconcileMode(mode);
    // NoEvent leaves the guard alone: without a trusted window there is nothing to rebase onto.
    if (mode != Mode::NoEvent) BirthdayIap2Service::RebaseLastSeenToTrustedTime(context.trustedNow.UtcDateTime());

    if (BirthdayIap2Manager* manager = BirthdayIap2Manager::Find()) {
        // The manager writes the mirrors and clears the saved mode itself, or holds the mode if
        // the record has not loaded, so nothing more is done here.
        manager->ReconcileRuntimeAfterRollback(mode);
        return;
    }
    if (GameData* record = GameData::Instance()) {
        const std::shared_ptr<BirthdayIap2Payload> payload = BirthdayIap2Service::FindPayload();
        // With no manager there is no session timer, so the active mirror goes off in each mode.
        // The just-started flag survives only for a restored snapshot whose payload has it set.
        record->SetIsBirthdayIap2SessionActive(false);
        record->SetIsBirthdayIap2SessionJustStarted(BirthdayIap2RollbackReconcileLogic::ShouldRestoreJustStarted(
            mode, payload && payload->SessionJustStarted()));
    }
    // The persisted mode waits for the manager's start-up restore.
}

// False means the mode was out of range or no store was available, and nothing was written.
bool BirthdayIap2RollbackAdapter::PersistPendingReconcileMode(BirthdayIap2RollbackReconcileMode mode) {
    const auto value = static_cast<int32_t>(mode);
    if (!IsValidReconcileMode(value)) return false;
    platform::DeviceStore* store = platform::Engine::CurrentStore();
    if (!store) return false;
    store->SetInt(PendingModeKey, value);
    store->Flush();
    return true;
}

// Reads without consuming: a valid mode stays stored until ClearPendingReconcileMode, so it can be
// read again after an interrupted start. An invalid number is deleted at once, so it is not met
// again at the next start.
bool BirthdayIap2RollbackAdapter::TryPeekPendingReconcileMode(BirthdayIap2RollbackReconcileMode& mode) {
    mode = Mode::NoEvent;
    platform::DeviceStore* store = platform::Engine::CurrentStore();
    if (!store || !store->HasKey(PendingModeKey)) return false;
    const int32_t value = store->GetInt(PendingModeKey, -1);
    if (!IsValidReconcileMode(value)) {
        platform::Debug::LogWarning("[BirthdayIap2] Discarding invalid pending rollback mode " + std::to_string(value));
        store->DeleteKey(PendingModeKey);
        store->Flush();
        return false;
    }
    mode = static_cast<Mode>(value);
    return true;
}

void BirthdayIap2RollbackAdapter::ClearPendingReconcileMode() {
    platform::DeviceStore* store = platform::Engine::CurrentStore();
    if (!store) return;
    store->DeleteKey(PendingModeKey);
    store->Flush();
}
