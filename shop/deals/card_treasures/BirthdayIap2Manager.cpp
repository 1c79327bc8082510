/*
 * Runs the offer's session from start to end: it opens one on home entry, ticks it once a second,
 * grants purchases and closes it when it is bought or runs out. Lasting state sits in the
 * service's payload and the joined event cycle, and GetCurrentSessionState derives the session
 * state from them. An expiry seen on a ready home screen is first marked pending by
 * InterruptSession and closed later by FinalizeFinishedSession. Seen elsewhere, it is deferred
 * until home can settle it.
 */
#include "shop/deals/card_treasures/BirthdayIap2Manager.h"

#include "analytics/Metricove.h"
#include "events/EventCycleManager.h"
#include "events/UserEventCycleSnapshot.h"
#include "events/cards/CardConfig.h"
#include "framework/events/IAPProxy.h"
#include "ui_kit/kit/ShowMismatchTimeToolTipAction.h"
#include "framework/time/TrustTimeProvider.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "ui_kit/frames/FrameManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "remote_config/UserSegmentUtils.h"
#include "shop/deals/card_treasures/BirthdayIap2Config.h"
#include "shop/deals/card_treasures/BirthdayIap2DeferredExpiry.h"
#include "shop/deals/card_treasures/BirthdayIap2Payload.h"
#include "shop/deals/card_treasures/BirthdayIap2RollbackAdapter.h"
#include "shop/deals/card_treasures/BirthdayIap2Service.h"
#include "shop/deals/card_treasures/ui/BirthdayIap2FallbackHomeIcon.h"
#include "shop/deals/card_treasures/ui/BirthdayIap2Popup.h"
#include "ui_kit/kit/KitTooltipManager.h"

namespace {

constexpr const char* Tag = "[BirthdayIap2] ";

// The minimum date in a payload's popup start stands for a session that has not begun.
bool IsMinDate(const platform::DateTime& time) { return time == platform::DateTime::MinValue(); }

}  // namespace

const char* ToString(BirthdayIap2EndReason reason) {
    switch (reason) {
        case BirthdayIap2EndReason::Bought: return "Bought";
        case BirthdayIap2EndReason::Expired: return "Expired";
        case BirthdayIap2EndReason::Other: return "Other";
    }
    return "Unknown";
}

BirthdayIap2Manager::BirthdayIap2Manager() = default;
BirthdayIap2Manager::~BirthdayIap2Manager() = default;

// ---- queries ----

bool BirthdayIap2Manager::IsBirthdayIap2Available() const {
    // Before the player record is loaded the offer counts as unavailable. The level bound is
    // inclusive: with levelStartShow at 20, level 20 passes and level 19 does not.
    const GameData* record = GameData::Instance();
    return IsEnabledSystem() && record && record->Level() >= levelStartShow &&
           BirthdayIap2Service::IsCardAlbumUnlocked(cardConfig);
}

bool BirthdayIap2Manager::CanUseSystem() const { return IsEnabledSystem() && IsBirthdayIap2Available(); }

// NotStarted has several causes here: the system is off, there is no payload, or the event is not
// joined. It is therefore no proof that no session was running, which matters to the timer.
BirthdayIap2SessionState BirthdayIap2Manager::GetCurrentSessionState() const {
    if (!CanUseSystem()) return BirthdayIap2SessionState::NotStarted;
    const auto payload = BirthdayIap2Service::FindPayload();
    if (!payload) return BirthdayIap2SessionState::NotStarted;
    UserEventCycleSnapshot snapshot;
    if (!BirthdayIap2Service::TryGetJoinedSnapshot(snapshot)) return BirthdayIap2SessionState::NotStarted;
    return BirthdayIap2SessionLogic::GetCycleSessionState(
        payload->StartShowPopupTime(), snapshot.isActiveNow, snapshot.isFinishedByTime, snapshot.remainingTime,
        payload->purchased, payload->finalized, payload->IsValidLoginTime());
}

bool BirthdayIap2Manager::TryGetLifecycleTimeRemaining(platform::TimeSpan& remaining) const {
    remaining = platform::TimeSpan::Zero();
    UserEventCycleSnapshot snapshot;
    // The time left is that of the event cycle, not a span counted from the session start. Zero or
    // less counts as none, and the output is zero whenever the answer is false.
    if (!BirthdayIap2Service::TryGetJoinedSnapshot(snapshot) || !snapshot.isActiveNow ||
        snapshot.remainingTime <= platform::TimeSpan::Zero())
        return false;
    remaining = snapshot.remainingTime;
    return true;
}

bool BirthdayIap2Manager::TryGetTimeRemaining(platform::TimeSpan& remaining) const {
    remaining = platform::TimeSpan::Zero();
    // Stricter than the lifecycle query: with the clock turned back the cycle may still have time
    // left, but no countdown is given.
    if (GetCurrentSessionState() != BirthdayIap2SessionState::Active) return false;
    return TryGetLifecycleTimeRemaining(remaining);
}

bool BirthdayIap2Manager::ShouldKeepOfferVisibleInCurrentHomeContext() const {
    const BirthdayIap2SessionState state = GetCurrentSessionState();
    if (state == BirthdayIap2SessionState::Active || state == BirthdayIap2SessionState::InvalidClockRollback ||
        _isExpiredPendingInHome)
        return true;
    // The payload's flag does the work of _isExpiredPendingInHome after a restart, when the
    // runtime flag is lost.
    const auto payload = BirthdayIap2Service::FindPayload();
    return payload && payload->pendingFinishedOnHome;
}

bool BirthdayIap2Manager::ShouldAutoOpen() const {
    if (!CanUseSystem()) return false;
    // Needed as a separate check because the visibility test below accepts a turned-back clock,
    // which keeps the icon but must not open the popup.
    if (GetCurrentSessionState() == BirthdayIap2SessionState::InvalidClockRollback) return false;
    if (!BirthdayIap2Service::IsJustStartedSession() && !ShouldKeepOfferVisibleInCurrentHomeContext()) return false;
    return BirthdayIap2Service::ShouldAutoPopupToday();
}

bool BirthdayIap2Manager::ShouldShowInLimitedOfferGroup() const {
    return IsBirthdayIap2Available() && ShouldKeepOfferVisibleInCurrentHomeContext();
}

bool BirthdayIap2Manager::ShouldStartNewSession() const {
    if (!CanUseSystem()) return false;
    UserEventCycleSnapshot snapshot;
    if (!BirthdayIap2Service::TryGetActiveJoinedSnapshot(snapshot)) return false;
    const auto payload = BirthdayIap2Service::FindPayload();
    // Without a payload a joined, active cycle is enough. With one, a session starts only if it
    // was never begun, bought, finalized or left pending, and only inside the activation window. A
    // payload with a start date thus never gets a second session.
    if (!payload) return true;
    if (!payload->IsValidLoginTime() || payload->purchased || payload->finalized || payload->pendingFinishedOnHome)
        return false;
    if (IsMinDate(payload->StartShowPopupTime())) return BirthdayIap2Service::IsInsideActivationWindow();
    return false;
}

bool BirthdayIap2Manager::IsJustStartedSession() { return BirthdayIap2Service::IsJustStartedSession(); }

void BirthdayIap2Manager::ConsumeJustStartedSession() { BirthdayIap2Service::ConsumeJustStartedFlag(); }

bool BirthdayIap2Manager::TryGetCurrentOfferSet(const BirthdayIap2OfferSetConfig*& offerSetConfig) const {
    // Nulled first, so a missing payload or configuration does not leave the caller with an old
    // pointer.
    offerSetConfig = nullptr;
    const auto payload = BirthdayIap2Service::FindPayload();
    if (!payload || !config) return false;
    return config->TryGetOfferSet(payload->OfferSet(), offerSetConfig);
}

bool BirthdayIap2Manager::HasStartedUnfinalizedPayload() {
    const auto payload = BirthdayIap2Service::FindPayload();
    if (!payload || payload->finalized) return false;
    // Any one trace of a session is enough: a start date, a pending finish or a purchase.
    // EnsureEventCycleReady passes the answer on when the cycle is processed.
    return !IsMinDate(payload->StartShowPopupTime()) || payload->pendingFinishedOnHome || payload->purchased;
}

// ---- commands ----

void BirthdayIap2Manager::FinalizePendingExpiredOfferNow() {
    const auto payload = BirthdayIap2Service::FindPayload();
    // A bought session is left alone, since InterruptSession has already raised its finalized
    // event.
    if (!payload || payload->finalized || !payload->IsValidLoginTime() || payload->purchased) return;
    // The three signs of an expiry are the runtime flag, the saved flag and a state that reads
    // Expired now; one of them suffices.
    if (!_isExpiredPendingInHome && !payload->pendingFinishedOnHome &&
        GetCurrentSessionState() != BirthdayIap2SessionState::Expired)
        return;
    FinalizeFinishedSession(BirthdayIap2EndReason::Expired);
}

void BirthdayIap2Manager::FinalizeExpiredSession() { FinalizeFinishedSession(BirthdayIap2EndReason::Expired); }

void BirthdayIap2Manager::MarkPendingFinishedForNextHomeEntry() {
    const BirthdayIap2SessionState state = GetCurrentSessionState();
    // While the clock is behind, the expiry cannot be judged, so nothing is marked, not even when
    // a pending flag is already set.
    if (state == BirthdayIap2SessionState::InvalidClockRollback) return;
    const auto payload = BirthdayIap2Service::FindPayload();
    if (state != BirthdayIap2SessionState::Expired && !_isExpiredPendingInHome &&
        !(payload && payload->pendingFinishedOnHome))
        return;
    // The runtime flag and the payload's flag are set before the notifications, so a listener that
    // asks for visibility already finds the offer kept.
    _isExpiredPendingInHome = true;
    BirthdayIap2Service::MarkPendingFinishedOnHome(true);
    CommonHook::Shop::NotifyLimitedOfferStateChanged();
    CommonHook::Shop::RequestShopUiRefresh();
    UpdateFallbackHomeIcon();
}

void BirthdayIap2Manager::MarkSessionActive(bool active) {
    _isSessionActive = active;
    // The copy in the player record is what RestoreSession reads after a restart. Without a record
    // only the runtime flag changes.
    if (GameData* record = GameData::Instance()) record->SetIsBirthdayIap2SessionActive(active);
}

// Ends a running session in one of two ways. An expiry stays pending, with its payload not
// finalized, so home can go on showing the offer; another reason raises the finalized event at
// once. In both branches the flags and the marker are settled before listeners run, so they see
// the new state.
void BirthdayIap2Manager::InterruptSession(BirthdayIap2EndReason reason) {
    MarkSessionActive(false);
    StopTimer();
    if (reason == BirthdayIap2EndReason::Expired) {
        _isExpiredPendingInHome = true;
        BirthdayIap2Service::MarkPendingFinishedOnHome(true);
        // The pending flag in the payload now carries the expiry, so the deferred marker is no
        // longer needed.
        BirthdayIap2DeferredExpiryStore::Clear();
        OnSessionEndAction.Invoke(reason);
        CommonHook::Shop::NotifyLimitedOfferStateChanged();
    } else {
        _isExpiredPendingInHome = false;
        BirthdayIap2DeferredExpiryStore::Clear();
        OnSessionEndAction.Invoke(reason);
        OnPackageBoughtAction.Invoke();
        OnSessionFinalizedAction.Invoke();
        CommonHook::Shop::NotifyLimitedOfferStateChanged();
        CommonHook::Shop::RequestShopUiRefresh();
    }
    UpdateFallbackHomeIcon();
}

// Closes the payload for good, then drops the marker and tells listeners. The reason only reaches
// OnSessionEndAction; the payload is finalized as expired whatever it is.
void BirthdayIap2Manager::FinalizeFinishedSession(BirthdayIap2EndReason reason) {
    MarkSessionActive(false);
    StopTimer();
    _isExpiredPendingInHome = false;
    BirthdayIap2Service::FinalizeExpired();
    BirthdayIap2DeferredExpiryStore::Clear();
    OnSessionEndAction.Invoke(reason);
    OnSessionFinalizedAction.Invoke();
    CommonHook::Shop::NotifyLimitedOfferStateChanged();
    CommonHook::Shop::RequestShopUiRefresh();
    UpdateFallbackHomeIcon();
}

// ---- lifecycle ----

void BirthdayIap2Manager::LoadConfigs() {
    // A configuration that is already set wins, then the loaded asset, then the built-in
    // catalogue. _defaultConfig owns that catalogue and config merely points to it, so it must
    // live as long as config is used.
    if (!config) config = BirthdayIap2Config::Load();
    if (!config) {
        if (!_defaultConfig) _defaultConfig = BirthdayIap2Config::CreateDefaultRuntimeConfig();
        config = _defaultConfig.get();
    }
    // The card collection's own loader ("Configs/CardConfigSO"), which registers the asset type first.
    if (!cardConfig) cardConfig = CardConfig::Config();
}

void BirthdayIap2Manager::InitializeManager() {
    CommonToggleManager<BirthdayIap2Manager>::InitializeManager();
    _isHomeLifecycleActive = false;
    _isHomeLifecycleReady = false;
    LoadConfigs();
    // A repeated initialization resets the home flags and fills in missing configurations, but
    // does not register the handlers a second time.
    if (hooksRegistered_) return;
    hooksRegistered_ = true;
    // The callbacks are kept in members because DeinitializeManager has to hand the same ones back
    // to unregister them.
    homeAwakeHook_ = CommonHook::Callback(this, &BirthdayIap2Manager::OnHomeAwake);
    homeStartHook_ = CommonHook::Callback(this, &BirthdayIap2Manager::OnHomeStartPost);
    iapHook_ = CommonHook::HandleIAPProcessDelegate(this, &BirthdayIap2Manager::OnIapProcess);
    visibilityHook_ = CommonHook::HandleLimitedOfferVisibilityConditionDelegate(
        this, &BirthdayIap2Manager::ShouldShowInLimitedOfferGroup);
    CommonHook::Home::RegisterOnHomeAwake(homeAwakeHook_);
    CommonHook::Home::RegisterOnHomeStart(homeStartHook_, HomeStartPhase::PrePopup);
    CommonHook::IAP::RegisterOnIAPProcess(iapHook_);
    CommonHook::Shop::RegisterLimitedOfferVisibilityCondition(visibilityHook_);
    platform::SceneManager::activeSceneChanged().Add(this, &BirthdayIap2Manager::OnActiveSceneChanged);
}

void BirthdayIap2Manager::DeinitializeManager() {
    CommonToggleManager<BirthdayIap2Manager>::DeinitializeManager();
    if (hooksRegistered_) {
        hooksRegistered_ = false;
        CommonHook::Home::UnregisterOnHomeAwake(homeAwakeHook_);
        CommonHook::Home::UnregisterOnHomeStart(homeStartHook_);
        CommonHook::IAP::UnregisterOnIAPProcess(iapHook_);
        CommonHook::Shop::UnregisterLimitedOfferVisibilityCondition(visibilityHook_);
        platform::SceneManager::activeSceneChanged().Remove(this, &BirthdayIap2Manager::OnActiveSceneChanged);
    }
    _isHomeLifecycleActive = false;
    _isHomeLifecycleReady = false;
    StopDeferredExpiryResolver();
    // Off, every state reads NotStarted: a timer left running would take that for the end of the
    // session and expire it. The saved mirror stays, so switching on again restores the session.
    StopTimer();
    // Set directly, because MarkSessionActive(false) would clear the saved mirror too.
    _isSessionActive = false;
    DestroyFallbackHomeIcon();
}

void BirthdayIap2Manager::OnDestroy() {
    // The hooks are static lists: a destroyed manager must leave none behind, whatever its switch.
    if (hooksRegistered_) DeinitializeManager();
    CommonToggleManager<BirthdayIap2Manager>::OnDestroy();
}

void BirthdayIap2Manager::Start() { StartCoroutine(DelayedRestoreSession()); }

// Waits for the player record, then takes the first case that applies: a deferred rollback
// reconciliation, a pending reconcile mode, or a plain restore. The rollback cases come first
// because they decide what is left to restore.
platform::Routine BirthdayIap2Manager::DelayedRestoreSession() {
    while (!GameData::Instance()) co_await platform::WaitForNextFrame{};
    if (TryApplyDeferredRollbackReconciliation()) co_return;
    BirthdayIap2RollbackReconcileMode mode{};
    if (BirthdayIap2RollbackAdapter::TryPeekPendingReconcileMode(mode)) {
        ReconcileRuntimeAfterRollback(mode);
        co_return;
    }
    // With a deferred marker the session is left to the home screen. RestoreSession would finalize
    // an expired one right here, without asking the trusted clock.
    if (!HasDeferredExpiry()) RestoreSession();
}

void BirthdayIap2Manager::RestoreSession() {
    const BirthdayIap2SessionState state = GetCurrentSessionState();
    const GameData* record = GameData::Instance();
    const bool mirror = record && record->IsBirthdayIap2SessionActive();
    const auto payload = BirthdayIap2Service::FindPayload();
    const bool pending = payload && payload->pendingFinishedOnHome;
    if (!BirthdayIap2RollbackReconcileLogic::ShouldAttemptSessionRestore(mirror, pending, state)) return;
    // A turned-back clock restarts the timer too, so the countdown can go on by itself once the
    // clock is right again.
    if (state == BirthdayIap2SessionState::Active || state == BirthdayIap2SessionState::InvalidClockRollback) {
        MarkSessionActive(true);
        StartTimer();
        return;
    }
    // An expiry found at start-up is finalized directly, without the pending phase. The remaining
    // states need no action.
    if (state == BirthdayIap2SessionState::Expired) FinalizeFinishedSession(BirthdayIap2EndReason::Expired);
}

// ---- home entry ----

void BirthdayIap2Manager::OnHomeAwake() {
    // The order matters: the join and the cycle come before the payload that depends on them, and
    // readiness is refreshed before the deferred expiry is resolved.
    _isHomeLifecycleActive = true;
    _isHomeLifecycleReady = false;
    EnsureEventCycleReady();
    BirthdayIap2Service::EnsureHomePayload(cardConfig);
    BirthdayIap2Service::TouchLastSeenLocalTime();
    RefreshHomeLifecycleReadiness();
    ResolveDeferredExpiryOnHome();
}

void BirthdayIap2Manager::OnHomeStartPost() {
    EnsureEventCycleReady();
    // Repeated from the awake step, because trusted time may have arrived in between.
    RefreshHomeLifecycleReadiness();
    ResolveDeferredExpiryOnHome();
    if (!CanUseSystem()) {
        HideFallbackHomeIcon();
        return;
    }
    // Comes after the resolver has had its turn, since StartSession clears the deferred marker.
    if (ShouldStartNewSession()) StartSession();
    UpdateFallbackHomeIcon();
}

void BirthdayIap2Manager::EnsureEventCycleReady() {
    // The join comes first so that the cycle is processed for a joined event. Without a cycle
    // manager only the join happens.
    BirthdayIap2Service::EnsureJoinEvent(cardConfig);
    if (EventCycleManager* cycles = EventCycleManager::Instance())
        cycles->ProcessCycleOnHomeEnter(BirthdayIap2Service::EventId, &BirthdayIap2Service::InitPayload,
                                        HasStartedUnfinalizedPayload());
}

void BirthdayIap2Manager::RefreshHomeLifecycleReadiness() {
    // Starts from false, so each early return leaves home not ready. Ready takes an active home
    // screen, trusted time and no rollback work pending for the event.
    _isHomeLifecycleReady = false;
    if (!_isHomeLifecycleActive) return;
    TrustTimeProvider* trusted = platform::FindObjectOfType<TrustTimeProvider>();
    if (!trusted) return;
    if (!trusted->IsTrusted()) {
        // The session timer comes through here on every pass while home is active, so the request
        // is repeated until the time is trusted.
        trusted->RequestTrustedTime();
        return;
    }
    _isHomeLifecycleReady = !BirthdayIap2DeferredExpiryRollbackGate::IsPending(BirthdayIap2Service::EventId);
}

void BirthdayIap2Manager::OnActiveSceneChanged(platform::Scene, platform::Scene newScene) {
    // Entering home is left to OnHomeAwake, which sets the flags itself. Leaving it does not stop
    // the session timer, so an expiry seen elsewhere goes the deferred way.
    if (newScene.name == HomeSceneName) return;
    _isHomeLifecycleActive = false;
    _isHomeLifecycleReady = false;
    StopDeferredExpiryResolver();
}

// ---- sessions ----

void BirthdayIap2Manager::StartSession() {
    if (_isSessionActive) return;
    const BirthdayIap2OfferSet offerSet = BirthdayIap2OfferSetResolver::Resolve(UserSegmentUtils::CurrentSegmentTier());
    // Nothing has changed before this point, so a refused start leaves flags, marker and timer as
    // they were.
    if (!BirthdayIap2Service::TryStartSession(offerSet, cardConfig)) return;
    MarkSessionActive(true);
    // ShouldAutoOpen reads this flag, which lets the popup open for a session that has just begun.
    BirthdayIap2Service::SetJustStartedSession(true);
    _isExpiredPendingInHome = false;
    // A marker still stored here belongs to an earlier session.
    BirthdayIap2DeferredExpiryStore::Clear();
    platform::Debug::Log(std::string(Tag) + "session started, offer set " + BirthdayIap2OfferSetName(offerSet));
    OnSessionStartAction.Invoke();
    StartTimer();
}

void BirthdayIap2Manager::StartTimer() {
    // Stops the earlier routine first, so that two timers do not tick for one session.
    StopTimer();
    _timerRoutine = StartCoroutine(SessionTimerRoutine());
}

void BirthdayIap2Manager::StopTimer() {
    if (_timerRoutine) StopCoroutine(_timerRoutine);
    _timerRoutine = {};
}

platform::Routine BirthdayIap2Manager::SessionTimerRoutine() {
    for (;;) {
        // Trust and pending rollback work can change while the player stays on home, so readiness
        // is worked out anew on each pass.
        if (_isHomeLifecycleActive) RefreshHomeLifecycleReadiness();
        const BirthdayIap2SessionState state = GetCurrentSessionState();
        if (state == BirthdayIap2SessionState::Active) {
            // The last-seen time moves forward only while the session reads Active.
            BirthdayIap2Service::TouchLastSeenLocalTime();
            OnTimerTickAction.Invoke();
            UpdateFallbackHomeTimer();
            co_await platform::WaitForSeconds{1.f};
            continue;
        }
        if (state == BirthdayIap2SessionState::InvalidClockRollback) {
            // The last-seen time stays where it is: touching it now would accept the earlier clock.
            OnTimerTickAction.Invoke();
            co_await platform::WaitForSeconds{1.f};
            continue;
        }
        // Any state other than Active or a turned-back clock gets here, NotStarted included, and
        // is treated as the end of the session.
        if (_isHomeLifecycleReady) {
            // The handle goes before the interruption, which would otherwise stop this very routine.
            _timerRoutine = {};
            InterruptSession(BirthdayIap2EndReason::Expired);
            co_return;
        }
        // Once the expiry is deferred the timer has done its work. Otherwise it ticks and tries
        // again a second later.
        if (DeferExpiredSessionUntilHome()) {
            _timerRoutine = {};
            co_return;
        }
        OnTimerTickAction.Invoke();
        co_await platform::WaitForSeconds{1.f};
    }
}

// ---- purchase ----

bool BirthdayIap2Manager::OnIapProcess(const std::string& productId, const IAPProxy&) {
    // False tells the caller that this handler did not take the purchase, as for a product that is
    // not in this offer's configuration.
    if (productId.empty() || !config) return false;
    const BirthdayIap2OfferSetConfig* foundSet = nullptr;
    const BirthdayIap2Package* foundPackage = nullptr;
    if (!config->TryFindPackage(productId, foundSet, foundPackage) || !foundSet || !foundPackage) return false;

    // The purchase manager hands over each verified transaction once; what is refused here is only
    // a second grant for a session that was already granted. Any other paid purchase of this offer's
    // products is granted, whatever the session says.
    const auto payload = BirthdayIap2Service::FindPayload();
    // The key joins offer set, product and session start, so the same product bought in a later
    // session gets a different key and is not refused.
    const std::string key = payload ? BirthdayIap2SessionLogic::BuildPurchaseKey(payload->OfferSet(), productId,
                                                                                payload->StartShowPopupTime())
                                    : std::string();
    if (BirthdayIap2Service::WasPurchaseProcessed(key)) {
        platform::Debug::LogWarning(std::string(Tag) + "purchase of " + productId +
                                    " already granted for this session: refused");
        return false;
    }

    const BirthdayIap2SessionState state = GetCurrentSessionState();
    const BirthdayIap2OfferSetConfig* sessionSet = nullptr;
    const BirthdayIap2Package* sessionPackage = nullptr;
    // Expired is accepted as well as Active, so a payment that completes just after the end still
    // closes its session. The product must also belong to the payload's own set: a package found
    // in set A while the payload holds set B is granted below, and the B session stays open.
    const bool ownSession = CanUseSystem() && payload && !payload->purchased && !payload->finalized &&
                            payload->IsValidLoginTime() &&
                            (state == BirthdayIap2SessionState::Active || state == BirthdayIap2SessionState::Expired) &&
                            foundSet->offerSet == payload->OfferSet() &&
                            config->TryGetOfferSet(payload->OfferSet(), sessionSet) && sessionSet &&
                            sessionSet->TryFindPackage(productId, sessionPackage) && sessionPackage;
    if (!ownSession) {
        platform::Debug::LogWarning(std::string(Tag) + "purchase of " + productId + " outside its session (" +
                                    BirthdayIap2SessionStateName(state) + "): granted without ending a session");
        BirthdayIap2Service::GrantPurchasedPackage(*foundPackage);
        return true;
    }

    BirthdayIap2Service::GrantPurchasedPackage(*sessionPackage);
    // Recorded only after the grant, so a grant that throws does not leave the key marked as
    // processed.
    BirthdayIap2Service::MarkPurchaseProcessed(key);
    BirthdayIap2Service::MarkBought(productId, false);
    // Last, because it notifies listeners and refreshes the icon, and both should find the payload
    // already marked as bought.
    InterruptSession(BirthdayIap2EndReason::Bought);
    return true;
}

// ---- fallback home icon ----

void BirthdayIap2Manager::UpdateFallbackHomeIcon() {
    if (!CanUseSystem()) {
        HideFallbackHomeIcon();
        return;
    }
    if (!ShouldKeepOfferVisibleInCurrentHomeContext()) {
        HideFallbackHomeIcon();
        return;
    }
    ShowFallbackHomeIcon();
    UpdateFallbackHomeTimer();
}

void BirthdayIap2Manager::ShowFallbackHomeIcon() {
    if (!_fallbackHomeIcon) {
        // The fallback is built only when the regular home icon is absent. If no canvas is found
        // either, a later update tries again.
        if (BirthdayIap2FallbackHomeIcon::HomeIconPresent()) return;
        platform::Transform* canvas = BirthdayIap2FallbackHomeIcon::FindCanvas();
        if (!canvas) return;
        platform::Text* timer = nullptr;
        // The click callback holds this manager, so the icon must not outlive it;
        // DeinitializeManager destroys the icon.
        _fallbackHomeIcon = BirthdayIap2FallbackHomeIcon::Build(*canvas, [this] { OnFallbackHomeIconClicked(); }, timer);
        _fallbackHomeTimer = timer;
    }
    if (_fallbackHomeIcon) _fallbackHomeIcon->SetActive(true);
}

void BirthdayIap2Manager::HideFallbackHomeIcon() {
    // Hidden rather than destroyed, so the next show can reuse it.
    if (_fallbackHomeIcon) _fallbackHomeIcon->SetActive(false);
}

void BirthdayIap2Manager::DestroyFallbackHomeIcon() {
    if (platform::GameObject* icon = _fallbackHomeIcon.Get()) platform::Object::Destroy(icon);
    // Both handles are emptied, so the next show builds a new icon with its own timer text.
    _fallbackHomeIcon = {};
    _fallbackHomeTimer = {};
}

void BirthdayIap2Manager::UpdateFallbackHomeTimer() {
    platform::Text* text = _fallbackHomeTimer.Get();
    if (!text) return;
    platform::TimeSpan remaining = platform::TimeSpan::Zero();
    const bool hasRemaining = TryGetTimeRemaining(remaining);
    const auto shown = BirthdayIap2FallbackHomeIcon::TimerTextFor(
        BirthdayIap2Service::IsValidLoginTime(), hasRemaining, remaining, ShouldKeepOfferVisibleInCurrentHomeContext());
    // No value means the text already on the icon stays.
    if (shown) text->SetText(*shown);
}

void BirthdayIap2Manager::OnFallbackHomeIconClicked() {
    // With a mismatched clock the tap explains the problem instead of opening the offer.
    if (!BirthdayIap2Service::IsValidLoginTime()) {
        KitTooltipManager::Show(TMPLocalizeUtils::GetLocalizedString(ShowMismatchTimeToolTipAction::Term),
                                ShowMismatchTimeToolTipAction::DurationSeconds);
        return;
    }
    // Set before the popup opens, so the placement is in place for a purchase made from it.
    Metricove::Data().IAPPlacement = IAPPlacement::home_icon_pack;
    FrameManager* frames = FrameManager::Instance();
    if (!frames) return;
    // The template is registered ahead of the push that asks for this popup type.
    BirthdayIap2Popup::RegisterTemplate();
    frames->Push<BirthdayIap2Popup>();
}
