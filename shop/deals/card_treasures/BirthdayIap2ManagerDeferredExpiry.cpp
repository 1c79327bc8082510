// The manager's deferred expiry (a session that ran out away from a ready home screen, settled at
// home) and its clock-rollback reconciliation (the framework's rollback result turned into runtime
// state once the player record is loaded).
#include <memory>
#include <optional>

#include "framework/events/CommonHook.h"
#include "platform/engine/Debug.h"
#include "player_data/record/GameData.h"
#include "shop/deals/card_treasures/BirthdayIap2DeferredExpiry.h"
#include "shop/deals/card_treasures/BirthdayIap2Manager.h"
#include "shop/deals/card_treasures/BirthdayIap2Payload.h"
#include "shop/deals/card_treasures/BirthdayIap2RollbackAdapter.h"
#include "shop/deals/card_treasures/BirthdayIap2Service.h"

namespace {

int64_t SessionStartTicks(const BirthdayIap2Payload* payload) {
    return payload ? payload->StartShowPopupTime().Ticks() : 0;
}

void NotifyShop() {
    CommonHook::Shop::NotifyLimitedOfferStateChanged();
    CommonHook::Shop::RequestShopUiRefresh();
}

}  // namespace

bool BirthdayIap2Manager::HasDeferredExpiry() const { return BirthdayIap2DeferredExpiryStore::Has(); }

// Records which session ran out instead of ending it now. A marker already stored is kept as it is
// and counts as success, so repeated calls cannot replace the first one. Without a started session
// or a known current cycle nothing can be identified, so no marker is written and the result is
// false.
bool BirthdayIap2Manager::DeferExpiredSessionUntilHome() {
    if (HasDeferredExpiry()) return true;
    const std::shared_ptr<BirthdayIap2Payload> payload = BirthdayIap2Service::FindPayload();
    if (!payload || !payload->HasStarted()) return false;
    BirthdayIap2DeferredExpiryCycleIdentity cycle;
    if (!BirthdayIap2CycleIdentities::TryGetCurrent(cycle)) return false;
    // The cycle and the session's start are saved together, so that at home both can be held
    // against the cycle and payload found then.
    const BirthdayIap2DeferredExpiryMarker marker(cycle, SessionStartTicks(payload.get()));
    if (!BirthdayIap2DeferredExpiryStore::Save(marker)) return false;
    platform::Debug::Log("[BirthdayIap2] deferred expiry stored");
    return true;
}

// Tries to settle the marker at once and starts the polling routine only if that fails, for
// example while home is active but not yet ready. The running check keeps repeated calls from
// starting a second loop.
void BirthdayIap2Manager::ResolveDeferredExpiryOnHome() {
    if (!_isHomeLifecycleActive) return;
    if (!HasDeferredExpiry() || TryResolveDeferredExpiry()) return;
    if (_deferredExpiryRoutine.IsRunning()) return;
    _deferredExpiryRoutine = StartCoroutine(DeferredExpiryResolverRoutine());
}

// Returns false when the marker cannot be settled yet, so the polling routine can try again. It
// needs a ready home, a loadable marker and both the current and the trusted cycle; the payload
// may be absent, and its start then counts as 0.
bool BirthdayIap2Manager::TryResolveDeferredExpiry() {
    RefreshHomeLifecycleReadiness();
    if (!_isHomeLifecycleReady) return false;
    std::optional<BirthdayIap2DeferredExpiryMarker> marker;
    if (!BirthdayIap2DeferredExpiryStore::TryLoad(marker)) return false;
    BirthdayIap2DeferredExpiryCycleIdentity current;
    BirthdayIap2DeferredExpiryCycleIdentity trusted;
    if (!BirthdayIap2CycleIdentities::TryGetCurrent(current) || !BirthdayIap2CycleIdentities::TryGetTrusted(trusted))
        return false;
    const std::shared_ptr<BirthdayIap2Payload> payload = BirthdayIap2Service::FindPayload();
    const BirthdayIap2SessionState state = GetCurrentSessionState();
    switch (BirthdayIap2DeferredExpiryLogic::Resolve(&*marker, current, trusted, SessionStartTicks(payload.get()),
                                                      state)) {
        case BirthdayIap2DeferredExpiryResolution::ResumeSession:
            // Cleared before the runtime is restored, so listeners called from there no longer
            // find a deferred expiry.
            BirthdayIap2DeferredExpiryStore::Clear();
            RestoreRuntimeAfterDeferredExpiry(true);
            return true;
        case BirthdayIap2DeferredExpiryResolution::ExpireSession:
            InterruptSession(BirthdayIap2EndReason::Expired);
            // The session end clears it; cleared here too so a refused end cannot loop on it.
            BirthdayIap2DeferredExpiryStore::Clear();
            return true;
        case BirthdayIap2DeferredExpiryResolution::DiscardStaleMarker:
            BirthdayIap2DeferredExpiryStore::Clear();
            // Only Active turns the session back on. With NotStarted, for instance, false is
            // passed, so no timer starts and a single tick is sent.
            RestoreRuntimeAfterDeferredExpiry(state == BirthdayIap2SessionState::Active);
            return true;
        case BirthdayIap2DeferredExpiryResolution::WaitForTrustedCycle: break;
    }
    return false;
}

// Checks at once and then about every second until the marker is settled or gone. Leaving home
// ends the loop without touching the marker, which stays stored for a later home entry.
platform::Routine BirthdayIap2Manager::DeferredExpiryResolverRoutine() {
    while (_isHomeLifecycleActive) {
        EnsureEventCycleReady();
        RefreshHomeLifecycleReadiness();
        if (!HasDeferredExpiry() || TryResolveDeferredExpiry()) break;
        co_await platform::WaitForSeconds{1.f};
    }
    _deferredExpiryRoutine = {};
}

void BirthdayIap2Manager::StopDeferredExpiryResolver() {
    if (_deferredExpiryRoutine) StopCoroutine(_deferredExpiryRoutine);
    _deferredExpiryRoutine = {};
}

// Brings flags, timer, shop and icon in line with the settled state. An inactive session gets one
// tick event by hand, as no timer is started here to send it.
void BirthdayIap2Manager::RestoreRuntimeAfterDeferredExpiry(bool isActive) {
    MarkSessionActive(isActive);
    _isExpiredPendingInHome = false;
    if (isActive)
        StartTimer();
    else
        OnTimerTickAction.Invoke();
    NotifyShop();
    UpdateFallbackHomeIcon();
    OnRuntimeStateChangedAction.Invoke();
}

// ---- clock-rollback reconciliation ----

void BirthdayIap2Manager::ReconcileRuntimeAfterRollback(BirthdayIap2RollbackReconcileMode mode) {
    // Marker, timer and flags are dropped before the record check, so a result that has to wait
    // leaves no old session running meanwhile.
    BirthdayIap2DeferredExpiryStore::Clear();
    StopTimer();
    _isSessionActive = false;
    _isExpiredPendingInHome = false;
    GameData* record = GameData::Instance();
    if (!record) {
        // Applied once the record has loaded (TryApplyDeferredRollbackReconciliation); the device
        // store keeps it across a restart meanwhile.
        _pendingRollbackReconcileMode = mode;
        return;
    }
    _pendingRollbackReconcileMode.reset();

    const std::shared_ptr<BirthdayIap2Payload> payload = BirthdayIap2Service::FindPayload();
    BirthdayIap2SessionState state = BirthdayIap2SessionState::NotStarted;
    bool pendingFinished = false;
    bool justStarted = false;
    if (mode != BirthdayIap2RollbackReconcileMode::NoEvent && payload) {
        state = GetCurrentSessionState();
        pendingFinished = payload->PendingFinishedOnHome();
        justStarted = payload->SessionJustStarted();
    }
    const BirthdayIap2RollbackRuntimePlan plan = BirthdayIap2RollbackReconcileLogic::ResolveRuntimePlan(
        mode, payload != nullptr, state, pendingFinished, justStarted);

    _isSessionActive = plan.SessionActive;
    _isExpiredPendingInHome = plan.PendingFinished;
    record->SetIsBirthdayIap2SessionActive(plan.SessionActive);
    record->SetIsBirthdayIap2SessionJustStarted(plan.JustStarted);
    if (plan.ShouldStartTimer())
        StartTimer();
    else
        OnTimerTickAction.Invoke();
    NotifyShop();
    UpdateFallbackHomeIcon();
    OnRuntimeStateChangedAction.Invoke();
    // Deleted last: if the app stops before this point, the stored mode is still there for the
    // next start.
    BirthdayIap2RollbackAdapter::ClearPendingReconcileMode();
}

// False means that no mode is held or the record is still missing; a held mode then stays held.
// Once the record exists, the call below applies the mode instead of holding it again.
bool BirthdayIap2Manager::TryApplyDeferredRollbackReconciliation() {
    if (!_pendingRollbackReconcileMode || !GameData::Instance()) return false;
    const BirthdayIap2RollbackReconcileMode mode = *_pendingRollbackReconcileMode;
    _pendingRollbackReconcileMode.reset();
    ReconcileRuntimeAfterRollback(mode);
    return true;
}
