/*
 * Runs the deal's timed session from the home start through purchase and free gifts to the final
 * close. The pack state is derived on each query from the saved payload, the clock and the
 * lifetime. OnHomeStartPost starts a session and SessionTimer watches it; expiry leaves a last
 * chance, later settled by granting the gifts or by closing the offer. After a restart
 * RestoreSession picks up the saved session, and the next home awake settles one that has ended.
 * Store callbacks enter through OnIAPHandleBought. Configuration and payload must both exist
 * before a strategy can be chosen.
 */
#include "shop/deals/anniversary/Anniversary1Plus2Manager.h"

#include <memory>

#include "analytics/Metricove.h"
#include "events/EventCycleManager.h"
#include "events/UserEventCycleSnapshot.h"
#include "framework/events/IAPProxy.h"
#include "gameplay/TempData.h"
#include "ui_kit/frames/FrameManager.h"
#include "level_flow/rewards/RewardUtils.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Exceptions.h"
#include "platform/time/DateTime.h"
#include "player_data/record/GameData.h"
#include "shop/BigRewardType.h"
#include "shop/deals/anniversary/Anniversary1Plus2Configs.h"
#include "shop/deals/anniversary/Anniversary1Plus2Payload.h"
#include "shop/deals/anniversary/Anniversary1Plus2ProgressionCalculator.h"
#include "shop/deals/anniversary/Anniversary1Plus2Service.h"
#include "shop/deals/anniversary/ui/Anniversary1Plus2Popup.h"

namespace {

constexpr const char* Tag = "[Anniversary1Plus2] ";
constexpr const char* RewardReason = "reward";

using Service = Anniversary1Plus2Service;
using State = Anniversary1Plus2PackState;
using Reason = Anniversary1Plus2EndReason;
using StageType = Anniversary1Plus2RewardStageType;

// Bit 0 stands for the gift with index 0 and bit 1 for the one with index 1. A result of 2 (binary
// 10) means that only the second gift waits; 0 means none does.
int32_t UnclaimedMask(const Anniversary1Plus2Payload& payload) {
    return Anniversary1Plus2ProgressionCalculator::GetUnclaimedUnlockedFreeMask(payload.unlockedFreeMask,
                                                                                payload.claimedFreeMask);
}

bool IsGiftIndex(int32_t freeIndex) { return freeIndex == 0 || freeIndex == 1; }

}  // namespace

const char* ToString(Anniversary1Plus2PackState state) {
    switch (state) {
        case State::NotStarted: return "NotStarted";
        case State::Active: return "Active";
        case State::Expired: return "Expired";
        case State::Finalized: return "Finalized";
        case State::InvalidClockRollback: return "InvalidClockRollback";
    }
    return "Unknown";
}

const char* ToString(Anniversary1Plus2EndReason reason) {
    switch (reason) {
        case Reason::Expired: return "Expired";
        case Reason::InvalidClockRollback: return "InvalidClockRollback";
        case Reason::Other: return "Other";
        case Reason::Bought: return "Bought";
    }
    return "Unknown";
}

// ---- queries ----

Anniversary1Plus2PackState Anniversary1Plus2Manager::GetCurrentPackState() const {
    if (!IsEnabledSystem() || !_configLoaded || !anniversary1Plus2Configs) return State::NotStarted;
    const auto payload = Service::FindPayload();
    if (!payload) return State::NotStarted;
    // Tested before the clock, so a closed offer stays Finalized even when the device time is set
    // back later.
    if (payload->finalized) return State::Finalized;
    if (!Service::IsValidLoginTime(*payload)) return State::InvalidClockRollback;
    const platform::DateTime start = payload->StartShowPopupTime();
    if (start == platform::DateTime::MinValue()) return State::NotStarted;
    // At exactly the lifetime the session is over; a start ahead of the clock still runs.
    const platform::TimeSpan age = platform::DateTime::Now() - start;
    // With a lifetime of 2 hours and a start at 10:00, 11:59:59 is still Active and 12:00:00 is
    // Expired. A clock at 09:30 gives an age of minus 30 minutes, which is also Active.
    return age >= platform::TimeSpan::FromHours(packageLifetimeHours) ? State::Expired : State::Active;
}

bool Anniversary1Plus2Manager::CanStartNewSessionNow() const {
    UserEventCycleSnapshot snapshot;
    return IsEnabledSystem() && Service::TryGetActiveJoinedSnapshot(snapshot);
}

bool Anniversary1Plus2Manager::HasStartedUnfinalizedPayload() const {
    const auto payload = Service::FindPayload();
    return payload && !payload->finalized && payload->HasSessionStart();
}

bool Anniversary1Plus2Manager::IsAnniversary1Plus2Available() const {
    // A session that was started and not closed keeps the deal available even when no joined event
    // cycle is active any more.
    return IsEnabledSystem() && (CanStartNewSessionNow() || HasStartedUnfinalizedPayload());
}

bool Anniversary1Plus2Manager::ShouldStartNewAnniversary1Plus2Session() const {
    if (!IsEnabledSystem() || !CanStartNewSessionNow() || _isExpiredPendingBySceneChange) return false;
    const State state = GetCurrentPackState();
    // NotStarted, Expired and Finalized pass this test. A finalized record is held back by
    // OnHomeStartPost, not here.
    if (state == State::InvalidClockRollback || state == State::Active) return false;
    const auto payload = Service::FindPayload();
    return !(payload && payload->pendingExpiredLastChance);
}

bool Anniversary1Plus2Manager::HasPendingExpiredOffer() const {
    // The last chance is noted twice: this flag serves the current scene, the one in the payload
    // survives scene changes and restarts. Either is enough.
    if (_isExpiredPendingBySceneChange) return true;
    const auto payload = Service::FindPayload();
    return payload && payload->pendingExpiredLastChance;
}

bool Anniversary1Plus2Manager::ShouldKeepOfferVisibleInCurrentHomeContext() const {
    if (HasPendingExpiredOffer()) return true;
    const State state = GetCurrentPackState();
    // A clock set back does not hide the offer: it stays on show while the timer waits for the
    // time to become valid.
    return state == State::Active || state == State::InvalidClockRollback;
}

bool Anniversary1Plus2Manager::HasActivePopup() const {
    const auto payload = Service::FindPayload();
    return payload && !payload->finalized && currentStrategy && ShouldKeepOfferVisibleInCurrentHomeContext();
}

bool Anniversary1Plus2Manager::HasActiveSession() const {
    const GameData* record = GameData::Instance();
    // Any of the four signs is enough. The saved mirror covers the time after a restart, before
    // RestoreSession has set the member flag.
    return _isSessionActive || (record && record->IsAnniversary1Plus2SessionActive()) || HasPendingExpiredOffer() ||
           GetCurrentPackState() == State::Active;
}

bool Anniversary1Plus2Manager::ShouldAutoGrantExpiredRewards() const {
    // Gifts are due without a claim only if the pack was paid for, something is still waiting, the
    // lifetime is over and the record is not closed. With the clock set back the state is not
    // Expired, so nothing is due.
    const auto payload = Service::FindPayload();
    return payload && !payload->finalized && payload->paidBought && UnclaimedMask(*payload) != 0 &&
           GetCurrentPackState() == State::Expired;
}

bool Anniversary1Plus2Manager::HasUnclaimedFreeRewards() const {
    const auto payload = Service::FindPayload();
    return payload && UnclaimedMask(*payload) != 0;
}

bool Anniversary1Plus2Manager::TryGetTimeRemainingForCurrentPack(platform::TimeSpan& remaining) const {
    remaining = platform::TimeSpan::Zero();
    if (GetCurrentPackState() != State::Active) return false;
    platform::TimeSpan elapsed = platform::TimeSpan::Zero();
    if (!Service::TryGetSpanFromStart(elapsed)) return false;
    remaining = platform::TimeSpan::FromHours(packageLifetimeHours) - elapsed;
    // The elapsed span is fetched after the state test, so the lifetime may run out in between;
    // the answer is then false. For a 24-hour lifetime with 23 hours 15 minutes elapsed, 45
    // minutes remain.
    return remaining > platform::TimeSpan::Zero();
}

const Anniversary1Plus2RewardStage* Anniversary1Plus2Manager::CurrentPaidStage() const {
    return currentStrategy ? currentStrategy->GetStage(StageType::Paid) : nullptr;
}

std::string Anniversary1Plus2Manager::CurrentPaidPackName() const {
    const Anniversary1Plus2RewardStage* stage = CurrentPaidStage();
    return stage && !stage->PackName().empty() ? stage->PackName() : std::string(DefaultPackName);
}

const Anniversary1Plus2RewardStage* Anniversary1Plus2Manager::GetFreeStage(int32_t freeIndex) const {
    // Index 0 leads to Free1 and index 1 to Free2. Other indexes are refused here, so they cannot
    // fall through to Free2 below.
    if (!currentStrategy || !IsGiftIndex(freeIndex)) return nullptr;
    return currentStrategy->GetStage(freeIndex == 0 ? StageType::Free1 : StageType::Free2);
}

bool Anniversary1Plus2Manager::IsJustStartedSession() { return Service::IsJustStartedSession(); }

void Anniversary1Plus2Manager::ConsumeJustStartedFlag() { Service::ConsumeJustStartedFlag(); }

// ---- configuration, payload, strategy ----

bool Anniversary1Plus2Manager::EnsureConfigFile() {
    // Loads only while the pointer is null, so later calls are cheap after a success and try again
    // after a failure. The flag is set anew each time because the state queries depend on it.
    if (!anniversary1Plus2Configs) anniversary1Plus2Configs = Anniversary1Plus2Configs::Load();
    _configLoaded = anniversary1Plus2Configs != nullptr;
    // The manager lives for the run and holds the asset (and strategy pointers into it): the
    // unused-asset sweep of a scene change must not reclaim it.
    if (anniversary1Plus2Configs) anniversary1Plus2Configs->SetDontUnloadUnusedAsset(true);
    if (!_configLoaded)
        platform::Debug::LogError(
            "Anniversary1Plus2Configs not found in Resources/Anniversary1Plus2/. Anniversary 1Plus2 system will be "
            "disabled.");
    return _configLoaded;
}

void Anniversary1Plus2Manager::EnsureEventCycleReady() {
    // The join comes first, before the test for a running session, so it is asked for on every
    // call.
    Service::EnsureJoinEvent();
    // A running or pending session keeps its payload: a cycle roll-over must not wipe it.
    if (HasStartedUnfinalizedPayload()) return;
    if (EventCycleManager* cycles = EventCycleManager::Instance())
        cycles->ProcessCycleOnHomeEnter(Service::EventId, &Service::InitPayload, false);
}

std::shared_ptr<Anniversary1Plus2Payload> Anniversary1Plus2Manager::EnsurePayloadForCurrentSession() {
    // An existing payload is returned whatever its state, even a finalized one; callers test that
    // themselves.
    if (auto payload = Service::FindPayload()) return payload;
    EnsureEventCycleReady();
    if (auto payload = Service::FindPayload()) return payload;
    if (!CanStartNewSessionNow()) return nullptr;
    // Reached only when the cycle call above left no payload although a joined cycle is active:
    // the record is then made directly.
    Service::InitPayload();
    return Service::FindPayload();
}

void Anniversary1Plus2Manager::SetupStrategy(const Anniversary1Plus2Payload* payload) {
    // Without configuration or payload the strategy becomes null, which the other methods read as
    // no offer. An unknown segment still gets the configuration's fallback strategy if there is
    // one.
    currentStrategy = _configLoaded && anniversary1Plus2Configs && payload
                          ? anniversary1Plus2Configs->GetStrategyBySegment(payload->segmentType)
                          : nullptr;
}

// The temporary shared pointer lives until the end of this statement, so the raw pointer is good
// for the whole call. SetupStrategy does not keep it.
void Anniversary1Plus2Manager::RefreshStrategy() { SetupStrategy(EnsurePayloadForCurrentSession().get()); }

// ---- actions ----

bool Anniversary1Plus2Manager::TryClaimFreeReward(int32_t freeIndex, std::vector<Reward>& rewards, bool& finalized) {
    rewards.clear();
    finalized = false;
    if (!IsGiftIndex(freeIndex)) return false;
    const auto payload = Service::FindPayload();
    if (!payload || payload->finalized || !payload->paidBought) return false;
    // Refuses a gift that is still locked or was already claimed. With a waiting mask of 1, index
    // 0 passes and index 1 is turned away.
    if ((UnclaimedMask(*payload) & (1 << freeIndex)) == 0) return false;
    // A claim may come before the home hook has chosen a strategy; GetFreeStage would then find
    // nothing.
    if (!currentStrategy) SetupStrategy(payload.get());
    const Anniversary1Plus2RewardStage* stage = GetFreeStage(freeIndex);
    if (!stage) return false;
    std::vector<Reward> granted;
    // A stage without rewards is not marked as claimed, so its gift keeps waiting.
    if (!stage->TryAggregateRewards(granted) || granted.empty()) return false;

    RewardUtils::GrantRewards(granted, RewardReason, stage->PackName(), true, false, true);
    OnRewardGrantingAction.Invoke();
    Service::MarkFreeClaimed(freeIndex);
    // Moved only now, after the grant has used the list; the caller receives what was granted, for
    // display.
    rewards = std::move(granted);
    // Asked again after the claim was recorded. If both gifts were waiting, claiming the first
    // leaves the offer open and claiming the second closes it and reports finalized.
    if (!HasUnclaimedFreeRewards()) {
        FinalizePayload();
        finalized = true;
    }
    return true;
}

bool Anniversary1Plus2Manager::TryAutoGrantExpiredRewardsAndFinalize(std::vector<Reward>& summary) {
    summary.clear();
    const auto payload = Service::FindPayload();
    if (!payload || payload->finalized) return false;
    if (!currentStrategy) SetupStrategy(payload.get());
    if (!currentStrategy) return false;

    // The mask is taken once before the loop, so marking the first gift as claimed cannot change
    // which gifts the loop visits.
    const int32_t waiting = UnclaimedMask(*payload);
    for (int32_t index = 0; index < Anniversary1Plus2ProgressionCalculator::FreeRewardCount; ++index) {
        if ((waiting & (1 << index)) == 0) continue;
        const Anniversary1Plus2RewardStage* stage = GetFreeStage(index);
        std::vector<Reward> rewards;
        if (!stage || !stage->TryAggregateRewards(rewards) || rewards.empty()) continue;
        RewardUtils::GrantRewards(rewards, RewardReason, stage->PackName(), true, false, true);
        summary.insert(summary.end(), rewards.begin(), rewards.end());
        Service::MarkFreeClaimed(index);
    }
    // Raised once after the loop, so two gifts granted together cause one notice.
    if (!summary.empty()) OnRewardGrantingAction.Invoke();
    // Gifts that could not be granted keep the offer open rather than vanish with it.
    if (waiting != 0 && summary.empty()) return false;
    FinalizePayload();
    // False at this point does not mean that the offer is still open: with no gift waiting it was
    // closed just above and there is merely nothing to show.
    return !summary.empty();
}

void Anniversary1Plus2Manager::FinalizePendingExpiredOfferOnHomeContextExit() {
    // Gifts waiting are granted by the end step or claimed in the popup, never dropped here.
    if (ShouldAutoGrantExpiredRewards() || HasUnclaimedFreeRewards()) return;
    FinalizePendingExpiredOfferNow();
}

void Anniversary1Plus2Manager::FinalizePendingExpiredOfferNow() {
    if (!HasPendingExpiredOffer()) return;
    // While the clock is set back the offer stays pending, since its true age cannot be told.
    if (GetCurrentPackState() == State::InvalidClockRollback) return;
    FinalizePayload();
}

void Anniversary1Plus2Manager::FinalizePayload() {
    const auto payload = Service::FindPayload();
    if (!payload || payload->finalized) return;
    // Timer, pending flag and session flags are cleared before the notices below, so listeners
    // that query the manager find the offer closed. The test for a finalized payload above makes a
    // second call harmless.
    StopTimer();
    _isExpiredPendingBySceneChange = false;
    MarkSessionActive(false);
    // Clears the last-chance flag too, in the same save.
    Service::MarkFinalized();
    CommonHook::Shop::NotifyLimitedOfferStateChanged();
    CommonHook::Shop::RequestShopUiRefresh();
    OnSessionFinalizedAction.Invoke();
}

void Anniversary1Plus2Manager::InterruptSession(Anniversary1Plus2EndReason reason) {
    if (!_isSessionActive) return;
    // Clears the active flag first, so a listener that calls back into this method returns at the
    // first test.
    StopSession();
    if (reason != Reason::Expired) {
        FinalizeSessionEnd(reason);
        return;
    }
    // The last chance: not finalized here, it waits to be settled.
    SetPendingLastChance();
    if (!_isSessionEndNotified) {
        _isSessionEndNotified = true;
        OnSessionEndAction.Invoke(reason);
    }
}

// ---- lifecycle ----

void Anniversary1Plus2Manager::InitializeManager() {
    CommonToggleManager<Anniversary1Plus2Manager>::InitializeManager();
    // Initializing twice must not add the hooks twice, or one home start or purchase would be
    // handled two times.
    if (hooksRegistered_) return;
    hooksRegistered_ = true;
    // The delegates are kept in members because DeinitializeManager has to hand the same ones back
    // to unregister them.
    homeAwakeHook_ = CommonHook::Callback(this, &Anniversary1Plus2Manager::OnEnterHomeSetupStrategy);
    homeStartHook_ = CommonHook::Callback(this, &Anniversary1Plus2Manager::OnHomeStartPost);
    iapHook_ = CommonHook::HandleIAPProcessDelegate(this, &Anniversary1Plus2Manager::OnIAPHandleBought);
    CommonHook::Home::RegisterOnHomeAwake(homeAwakeHook_);
    CommonHook::Home::RegisterOnHomeStart(homeStartHook_, HomeStartPhase::PrePopup);
    CommonHook::IAP::RegisterOnIAPProcess(iapHook_);
    platform::SceneManager::activeSceneChanged().Add(this, &Anniversary1Plus2Manager::OnActiveSceneChanged);
    // Switched on after the start's restore (or again after a switch-off stopped the timer): the
    // saved session is picked up now.
    if (started_) {
        EnsureConfigFile();
        RestoreSession();
    }
}

void Anniversary1Plus2Manager::DeinitializeManager() {
    CommonToggleManager<Anniversary1Plus2Manager>::DeinitializeManager();
    if (hooksRegistered_) {
        hooksRegistered_ = false;
        CommonHook::Home::UnregisterOnHomeAwake(homeAwakeHook_);
        CommonHook::Home::UnregisterOnHomeStart(homeStartHook_);
        CommonHook::IAP::UnregisterOnIAPProcess(iapHook_);
        platform::SceneManager::activeSceneChanged().Remove(this, &Anniversary1Plus2Manager::OnActiveSceneChanged);
    }
    StopAllCoroutines();
    // The routine behind the handle was just stopped; an empty handle keeps StopTimer from
    // stopping it again.
    _sessionTimerRoutine = {};
    // The timer is gone with the routines; the saved mirror stays, so the next start restores it.
    _isSessionActive = false;
}

void Anniversary1Plus2Manager::OnDestroy() {
    // The hooks are static lists: a destroyed manager must leave none behind, whatever its switch.
    if (hooksRegistered_) DeinitializeManager();
    CommonToggleManager<Anniversary1Plus2Manager>::OnDestroy();
}

void Anniversary1Plus2Manager::Start() {
    started_ = true;
    StartCoroutine(DelayedRestoreSession());
}

platform::Routine Anniversary1Plus2Manager::DelayedRestoreSession() {
    // The configuration is loaded at once and the restore follows a frame later: without the
    // configuration the pack state reads NotStarted and a live session would look ended.
    EnsureConfigFile();
    co_await platform::WaitForNextFrame{};
    RestoreSession();
}

void Anniversary1Plus2Manager::RestoreSession() {
    const GameData* record = GameData::Instance();
    const bool active = record && record->IsAnniversary1Plus2SessionActive();
    const auto payload = Service::FindPayload();
    // A pending last chance has no active session any more, so it has to be looked for separately
    // or it would be lost on a restart.
    const bool pending = payload && payload->pendingExpiredLastChance;
    // Switched off, every pack state reads NotStarted: a restore now would take a live session for
    // an ended one and finalize it at the next home awake.
    if (!IsEnabledSystem() || (!active && !pending) || _isSessionActive) return;
    Service::TouchLastSeenLocalTime();
    SetupSession(true);
}

// ---- home hooks ----

void Anniversary1Plus2Manager::OnEnterHomeSetupStrategy() {
    EnsureConfigFile();
    Service::TouchLastSeenLocalTime();
    if (!_configLoaded) return;
    EnsureEventCycleReady();
    RefreshStrategy();
    // Set by SetupSession when a restored session turned out to be over. It is settled here once,
    // after the payload and strategy have been prepared.
    if (!_isOldSessionEnd) return;
    _isOldSessionEnd = false;
    MarkSessionActive(false);
    if (ShouldAutoGrantExpiredRewards()) {
        // The end step grants the gifts; until then the offer waits as a last chance.
        SetPendingLastChance();
        return;
    }
    _isExpiredPendingBySceneChange = false;
    FinalizeSessionEnd(Reason::Expired);
}

void Anniversary1Plus2Manager::OnHomeStartPost() {
    // The strategy may still be missing after the awake hook, for instance when no payload existed
    // then, so it is tried once more before giving up.
    if (!currentStrategy) {
        EnsureEventCycleReady();
        RefreshStrategy();
        if (!currentStrategy) return;
    }
    if (!IsAnniversary1Plus2Available()) return;
    const auto payload = Service::FindPayload();
    // PrePopup and Post share one list: the second run of a home show finds this session Active.
    if ((payload && payload->finalized) || !ShouldStartNewAnniversary1Plus2Session()) return;
    // Set before StartSession, so listeners to the start notice already find the flag.
    Service::SetJustStartedSession(true);
    StartSession();
}

void Anniversary1Plus2Manager::OnActiveSceneChanged(platform::Scene, platform::Scene) {
    // The last chance outlives the scene (and, through the saved flag, the run).
    if (!_isExpiredPendingBySceneChange) return;
    _isExpiredPendingBySceneChange = false;
    Service::MarkPendingExpiredLastChance(true);
}

// ---- sessions ----

void Anniversary1Plus2Manager::ResetSessionEndState() {
    // InterruptSession and FinalizeSessionEnd each act once per session by means of these flags;
    // without the reset the next session could end without notice.
    _boughtSessionFinalized = false;
    _isSessionEndFinalized = false;
    _isSessionEndNotified = false;
    _isExpiredPendingBySceneChange = false;
    _finalSessionEndReason = Reason::Other;
    // Only an existing record: clearing a flag must not create a default (segment 2) record ahead
    // of the cycle's own.
    if (const auto payload = Service::FindPayload(); payload && payload->pendingExpiredLastChance)
        Service::MarkPendingExpiredLastChance(false);
}

void Anniversary1Plus2Manager::MarkSessionActive(bool active) {
    _isSessionActive = active;
    // The saved mirror is written only when it differs. Without a player record only the member
    // flag changes.
    if (GameData* record = GameData::Instance(); record && record->IsAnniversary1Plus2SessionActive() != active)
        record->SetIsAnniversary1Plus2SessionActive(active);
}

void Anniversary1Plus2Manager::StopSession() {
    // Ends the running part only: the payload is not finalized here, so a last chance can still
    // follow.
    MarkSessionActive(false);
    StopTimer();
}

void Anniversary1Plus2Manager::SetPendingLastChance() {
    // Both flags are set together, so the last chance holds at once in this scene and also after a
    // scene change or restart.
    _isExpiredPendingBySceneChange = true;
    Service::MarkPendingExpiredLastChance(true);
}

void Anniversary1Plus2Manager::StartSession() {
    if (_isSessionActive) return;
    ResetSessionEndState();
    const auto payload = EnsurePayloadForCurrentSession();
    if (!payload) return;
    SetupStrategy(payload.get());
    Service::SavePayload(payload);
    // SetupSession starts the timer only if the pack state already reads as running, and a payload
    // without a start time reads NotStarted. The start must therefore be noted before that call.
    Service::MarkStartShowPopup();
    Service::TouchLastSeenLocalTime();
    // Listeners hear of the start before the active flag is set and the timer runs; both happen in
    // SetupSession.
    OnSessionStartAction.Invoke();
    SetupSession(false);
}

void Anniversary1Plus2Manager::SetupSession(bool restoring) {
    const State state = GetCurrentPackState();
    // A clock set back also counts as running: the timer has to go on to notice when the time is
    // valid again.
    if (state == State::Active || state == State::InvalidClockRollback) {
        ResetSessionEndState();
        MarkSessionActive(true);
        StartTimer();
        return;
    }
    // A fresh start that does not read as running changes nothing here; only a restore has an old
    // session to settle.
    if (!restoring) return;
    if (state == State::Expired) {
        const auto payload = Service::FindPayload();
        // Read before ResetSessionEndState, which clears the saved flag. Read afterwards it would
        // be false, and a pending offer would be taken for an old session and closed.
        const bool wasPending = payload && payload->pendingExpiredLastChance;
        ResetSessionEndState();
        MarkSessionActive(false);
        if (ShouldAutoGrantExpiredRewards() || wasPending)
            SetPendingLastChance();  // the last chance continues in this run
        else
            _isOldSessionEnd = true;
        return;
    }
    // A restored session whose state is neither running nor expired, such as one already
    // finalized, is left for the next home awake to tidy up.
    _isOldSessionEnd = true;
}

void Anniversary1Plus2Manager::StartTimer() {
    // Stops a timer that may still run, so that there is one routine and one tick per second.
    StopTimer();
    _sessionTimerRoutine = StartCoroutine(SessionTimer());
}

void Anniversary1Plus2Manager::StopTimer() {
    if (_sessionTimerRoutine) StopCoroutine(_sessionTimerRoutine);
    _sessionTimerRoutine = {};
}

platform::Routine Anniversary1Plus2Manager::SessionTimer() {
    // Remembers the state of the last round, so that the end can tell whether it follows directly
    // on an invalid clock.
    State previous = GetCurrentPackState();
    for (;;) {
        const State state = GetCurrentPackState();
        // The state is worked out anew each second, so expiry is noticed at the first check after
        // the lifetime ends. Each Active round also notes the time last seen, against which a
        // later clock can be compared.
        if (state == State::Active) {
            Service::TouchLastSeenLocalTime();
            previous = state;
            OnTimerTickAction.Invoke();
            co_await platform::WaitForSeconds{1.f};
            continue;
        }
        if (state == State::InvalidClockRollback) {
            // The last valid time stays where it is: touching it now would accept the earlier clock.
            OnTimerTickAction.Invoke();
            previous = state;
            co_await platform::WaitForSeconds{1.f};
            continue;
        }
        // If the clock is put right only after the lifetime has passed, no Active round comes in
        // between. This extra tick lets listeners redraw before the end is announced.
        if (previous == State::InvalidClockRollback) OnTimerTickAction.Invoke();
        // The handle goes before the interruption, which would otherwise stop this very routine.
        _sessionTimerRoutine = {};
        InterruptSession(Reason::Expired);
        co_return;
    }
}

void Anniversary1Plus2Manager::FinalizeSessionEnd(Anniversary1Plus2EndReason reason) {
    // The first reason wins: later calls for the same session neither change it nor raise the
    // notice again.
    if (_isSessionEndFinalized) return;
    _isSessionEndFinalized = true;
    _finalSessionEndReason = reason;
    _boughtSessionFinalized = reason == Reason::Bought;
    if (const auto payload = Service::FindPayload(); payload && payload->pendingExpiredLastChance)
        Service::MarkPendingExpiredLastChance(false);
    // InterruptSession may have announced the end already when the offer became a last chance; it
    // is not announced twice.
    if (!_isSessionEndNotified) {
        _isSessionEndNotified = true;
        OnSessionEndAction.Invoke(reason);
    }
    // The payload is looked up again because a listener to the notice above may have closed the
    // offer meanwhile.
    if (const auto payload = Service::FindPayload(); payload && !payload->finalized) FinalizePayload();
}

// ---- purchase ----

const Anniversary1Plus2RewardStage* Anniversary1Plus2Manager::FindPaidStageFor(const std::string& productId) const {
    // The running strategy comes first: if two segments share a product, the player gets the stage
    // of their own segment, and OnIAPHandleBought can recognise it by comparing pointers.
    if (const Anniversary1Plus2RewardStage* stage = CurrentPaidStage(); stage && stage->ProductId() == productId)
        return stage;
    if (!anniversary1Plus2Configs) return nullptr;
    // A product of another segment is still found here, so its paid rewards can be granted
    // although it is not the session's own product.
    for (const Anniversary1Plus2SegmentStrategy& strategy : anniversary1Plus2Configs->Strategies()) {
        const Anniversary1Plus2RewardStage* stage = strategy.GetStage(StageType::Paid);
        if (stage && stage->ProductId() == productId) return stage;
    }
    return nullptr;
}

void Anniversary1Plus2Manager::ShowPaidRewardPopup(const std::vector<Reward>& rewards) {
    RewardUtils::ShowRewardSuccessfulPopup(
        rewards, BigRewardType::Anniversary1Plus2, &Anniversary1Plus2Popup::BlockHomeInputUntilNextShow, true,
        [] {
            // Looked up when the reward popup is done instead of being captured, because the
            // manager may be gone by then.
            Anniversary1Plus2Manager* manager = Anniversary1Plus2Manager::Find();
            if (manager && manager->HasUnclaimedFreeRewards()) {
                Metricove::Data().IAPPlacement = IAPPlacement::home_popup;
                if (FrameManager* frames = FrameManager::Instance()) {
                    // The template is registered before the push that needs it.
                    Anniversary1Plus2Popup::RegisterTemplate();
                    frames->Push<Anniversary1Plus2Popup>();
                    return;
                }
            }
            // Reached when no gift waits, or when there is no manager or frame manager to show the
            // popup. The home flow must then be resumed and its input released here, since no
            // popup follows to do it.
            Anniversary1Plus2Popup::EnsureResumeHomeFlowAfterReward();
            Anniversary1Plus2Popup::ReleaseHomeInputBlock();
        },
        "");
}

bool Anniversary1Plus2Manager::OnIAPHandleBought(const std::string& productId, const IAPProxy&) {
    try {
        if (productId.empty() || !IsEnabledSystem()) return false;
        if (!anniversary1Plus2Configs || !_configLoaded) EnsureConfigFile();
        if (!_configLoaded) return false;
        const auto payload = Service::FindPayload();
        if (!currentStrategy) SetupStrategy(payload.get());

        // Not this deal's product: other handlers may take it.
        const Anniversary1Plus2RewardStage* stage = FindPaidStageFor(productId);
        if (!stage) return false;
        std::vector<Reward> rewards;
        // Settled before anything is granted or marked, so a stage without rewards leaves the
        // session as it was.
        if (!stage->TryAggregateRewards(rewards) || rewards.empty()) {
            platform::Debug::LogWarning(std::string(Tag) + "paid stage of " + productId + " grants nothing");
            return false;
        }

        // State and session key are read before the grant, so the decision below rests on the
        // session as the callback found it.
        const State state = GetCurrentPackState();
        const std::string key = Service::BuildCurrentSessionKey();
        const bool sessionProduct = currentStrategy && stage == CurrentPaidStage();
        // The purchase manager hands each verified transaction over once; for the session's own
        // product the processed key also refuses a repeated callback. No other refusal: the
        // catalogue entry grants nothing, so a refused purchase would leave the player empty-handed.
        if (sessionProduct && Service::IsSessionPurchaseProcessed(key)) {
            platform::Debug::LogWarning(std::string(Tag) + "purchase of " + productId +
                                        " for a session already granted: refused");
            return false;
        }
        // Expired counts as well: a purchase confirmed shortly after the lifetime ended still
        // marks the pack as bought, as long as the offer is not finalized. An empty key rules the
        // session out, because the purchase could not be recorded against it.
        const bool inSession = sessionProduct && payload && !payload->finalized &&
                               Service::IsValidLoginTime(*payload) && (state == State::Active || state == State::Expired) &&
                               !key.empty();

        RewardUtils::GrantRewards(rewards, RewardReason, stage->PackName(), true, true, true);
        TempData::IsPauseUpdateCoinBar = true;
        if (inSession) {
            Service::MarkPaidBought();
            // Recorded under the key tested above: a second callback for the same session and
            // product is refused there and grants nothing.
            Service::MarkSessionPurchaseProcessed(key);
        } else {
            // Paid and verified, but no session can take it (clock set back, no session started,
            // or the cycle's offer already closed): the catalogue grants nothing for this product,
            // so the paid rewards are granted here. Gifts unlock only inside a session.
            platform::Debug::LogWarning(std::string(Tag) + "purchase of " + productId + " outside a session (" +
                                        ToString(state) + "): paid rewards granted, gifts stay locked");
        }
        OnRewardGrantingAction.Invoke();
        // Raised only inside a session, so listeners are not told of a bought pack when the
        // rewards were granted without one.
        if (inSession) OnPaidBoughtAction.Invoke();
        CommonHook::Shop::NotifyLimitedOfferStateChanged();
        CommonHook::Shop::RequestShopUiRefresh();
        ShowPaidRewardPopup(rewards);
        // True tells the caller that the purchase was handled here, also when it fell outside a
        // session.
        return true;
    } catch (const platform::ArgumentNullException& error) {
        platform::Debug::LogError(std::string(Tag) + "purchase of " + productId + " not handled: " + error.what());
        return false;
    }
}
