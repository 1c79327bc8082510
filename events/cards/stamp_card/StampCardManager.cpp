/*
 * Runs the stamp card: turns earned card packs into stamps on the current cycle's card, queues its
 * popups and pays milestone rewards, including those owed from ended cycles. Reconcile is the
 * centre: it closes an expired cycle, finds the schedule window for the current time, activates
 * that window's cycle and sets the access fields the predicates read. The timer and the access
 * monitor call it again as time moves on. Changes go into the shared payload_ record, then through
 * SavePayload, which also archives the flat fields, and then StateChanged tells listeners.
 * GetPayload has to run before code that uses payload_.
 */
#include "events/cards/stamp_card/StampCardManager.h"

#include <algorithm>
#include <exception>
#include <optional>

#include "events/EventService.h"
#include "events/cards/CardConfig.h"
#include "events/cards/stamp_card/StampCardCycleStore.h"
#include "events/cards/stamp_card/StampCardProgressionService.h"
#include "events/cards/stamp_card/StampCardSchedule.h"
#include "events/cards/stamp_card/StampCardTrackingService.h"
#include "framework/time/TrustTimeProvider.h"
#include "gameplay/TempData.h"
#include "level_flow/rewards/RewardUtils.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "player_data/record/GameData.h"

using platform::DateTime;
using platform::TimeSpan;

namespace {

constexpr const char* kLogTag = "[StampCardManager] ";

const char* Bool(bool value) {
    return value ? "True" : "False";
}

// Index 31 gives the sign bit, so masked results are to be compared with 0 by != and not by >.
// From index 32 on there is no bit and the result is 0.
int32_t Bit(size_t index) {
    return index < 32 ? static_cast<int32_t>(1u << index) : 0;
}

// Clears the claim flag however the claim ends.
class ClaimScope {
  public:
    // Does not test the flag itself, so callers check it before constructing this. The destructor
    // also runs when a grant throws, which keeps later claims from being blocked.
    explicit ClaimScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~ClaimScope() { flag_ = false; }
    ClaimScope(const ClaimScope&) = delete;
    ClaimScope& operator=(const ClaimScope&) = delete;

  private:
    bool& flag_;
};

// Takes the bits out of the pending entry (cycle key, tier) of the list; an entry left owing
// nothing is removed.
void ClearPendingBits(std::vector<StampCardPendingRewardPayload>& list, const std::string& cycleKey,
                      StampCardTier tier, int32_t bits) {
    for (auto it = list.begin(); it != list.end(); ++it) {
        // An entry holding none of the bits is skipped, so a second one with the same key and tier
        // can still be reached. Taking bit 2 out of mask 6 leaves 4; taking 4 out after that
        // empties the entry.
        if (it->cycleKey != cycleKey || it->tier != tier || (it->milestoneMask & bits) == 0) continue;
        it->milestoneMask &= ~bits;
        // Erasing invalidates the iterator, so the return has to follow before the loop advances.
        if (it->milestoneMask == 0) list.erase(it);
        return;
    }
}

}  // namespace

// ---- snapshot ----

bool StampCardSnapshot::IsComplete() const {
    // The lower bound keeps a tier without a card, where both numbers are 0, from counting as
    // complete.
    return MaxStamps >= 1 && Stamps >= MaxStamps;
}

bool StampCardSnapshot::IsMilestoneReached(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= Milestones.size()) return false;
    return Stamps >= Milestones[static_cast<size_t>(index)].RequiredStamps();
}

bool StampCardSnapshot::IsMilestoneClaimed(int32_t index) const {
    if (index < 0 || index >= 32) return false;
    return (ClaimedMilestoneMask & Bit(static_cast<size_t>(index))) != 0;
}

// Judged from the snapshot alone, so a snapshot taken before a claim keeps its answer after it.
bool StampCardSnapshot::HasClaimableRewards() const {
    for (int32_t i = 0; i < static_cast<int32_t>(Milestones.size()); ++i)
        if (IsMilestoneReached(i) && !IsMilestoneClaimed(i)) return true;
    return false;
}

// ---- switch and lifecycle ----

void StampCardManager::EnableSystem(bool enable) {
    // A manager made switched off never hooked in; switching it on must (the base would).
    if (enable && !initialized_) InitializeManager();
    // A real change also tells listeners. A repeated enable, further down, just reconciles and
    // makes sure the monitor runs.
    if (enable != enableSystem) {
        enableSystem = enable;
        state = enable;
        if (enable) {
            Reconcile();
            StartAccessMonitor();
        } else {
            // Switching off stops both routines and closes access but leaves the record alone, so
            // switching on again goes on from the stored cycle through Reconcile.
            StopTimer();
            StopAccessMonitor();
            SetAccessState(false, false, {});
        }
        StateChanged.Invoke();
        platform::Debug::Log(std::string(kLogTag) + "System has been " + (enable ? "enabled" : "disabled"));
        return;
    }
    if (enable) {
        Reconcile();
        StartAccessMonitor();
    }
}

void StampCardManager::InitializeManager() {
    if (initialized_) return;
    initialized_ = true;
    CommonToggleManager<StampCardManager>::InitializeManager();
    // The packs are heard from at once: a qualifying pack granted during the wait below (a
    // purchase the store delivers at start-up) still earns its stamp; React reconciles first.
    platform::Bus::Subscribe<CardPackEarnedEvent>(this);
    if (IsActiveHost()) initializeRoutine_ = StartCoroutine(InitializeRoutine());
}

platform::Routine StampCardManager::InitializeRoutine() {
    co_await platform::WaitForSeconds{InitializeDelay};
    // The wait is over, so the handle is dropped: from here on DeinitializeManager has no start-up
    // routine to stop.
    initializeRoutine_ = {};
    EnsureConfigs();
    if (!hooked_) {
        hooked_ = true;
        homeStartHook_ = CommonHook::Callback(this, &StampCardManager::OnHomeStartPrePopup);
        CommonHook::Home::RegisterOnHomeStart(homeStartHook_, HomeStartPhase::PrePopup);
        // A provider found during the wait, for example by a pack's Reconcile, was kept without a
        // subscription because hooked_ was still false, so it is subscribed here. Otherwise
        // FindProvider subscribes by itself. Both paths give one subscription, which depends on
        // hooked_ being set first.
        if (TrustTimeProvider* provider = trustedProvider_.Get()) {
            provider->OnTrustedTime.Add(this, &StampCardManager::OnTrustedTime);
        } else {
            FindProvider();
        }
        OnStateFetched.Add(this, &StampCardManager::OnRemoteStateFetched);
    }
    Reconcile();
    StartAccessMonitor();
}

void StampCardManager::Unhook() {
    // The bus subscription is made in InitializeManager, before the delayed hooks, so it is
    // removed even when hooked_ was not set yet.
    platform::Bus::Unsubscribe<CardPackEarnedEvent>(this);
    if (!hooked_) return;
    hooked_ = false;
    CommonHook::Home::UnregisterOnHomeStart(homeStartHook_);
    if (TrustTimeProvider* provider = trustedProvider_.Get())
        provider->OnTrustedTime.Remove(this, &StampCardManager::OnTrustedTime);
    trustedProvider_.Reset();
    OnStateFetched.Remove(this, &StampCardManager::OnRemoteStateFetched);
}

void StampCardManager::DeinitializeManager() {
    if (!initialized_) return;
    initialized_ = false;
    // Without this the start-up routine could wake after its delay and install the hooks on a
    // manager already taken down.
    if (initializeRoutine_) StopCoroutine(initializeRoutine_);
    initializeRoutine_ = {};
    StopTimer();
    StopAccessMonitor();
    Unhook();
    CommonToggleManager<StampCardManager>::DeinitializeManager();
}

void StampCardManager::OnDestroy() {
    // The bus, the home hooks and the provider outlive the manager: none may keep it.
    DeinitializeManager();
    CommonToggleManager<StampCardManager>::OnDestroy();
}

// Server time can differ from the clock used so far, so the cycle is settled first and the tick
// then lets countdowns read the new time.
void StampCardManager::OnTrustedTime() {
    Reconcile();
    TimerTick.Invoke();
}

void StampCardManager::OnRemoteStateFetched(bool success, bool enabled) {
    platform::Debug::Log(std::string(kLogTag) + "remote fetched success=" + Bool(success) +
                         ", enabled=" + Bool(enabled));
}

// ---- loading, saving, time ----

bool StampCardManager::IsActiveHost() const {
    // Not isActiveAndEnabled: the manager initialises in Awake, before it counts as enabled.
    return IsAlive() && gameObject().activeInHierarchy();
}

// Loads whichever configuration is still missing and keeps it, so a failed load is tried again on
// the next call.
bool StampCardManager::EnsureConfigs() {
    if (!cardConfig) cardConfig = CardConfig::Config();
    if (!stampCardConfig) stampCardConfig = StampCardConfig::Load();
    return cardConfig && stampCardConfig;
}

// Gives the kept provider, or adopts the running one and subscribes to it if the manager is hooked
// in. On null, GetUtcNow falls back to the device clock and IsTrustedClock answers false.
TrustTimeProvider* StampCardManager::FindProvider() {
    if (TrustTimeProvider* kept = trustedProvider_.Get()) return kept;
    // Never made nor claimed here: the provider is the boot's to start, and reading it asks its
    // server, so it is read only once it is the game's (as the card configuration reads it).
    if (!TrustTimeProvider::Exists()) return nullptr;
    TrustTimeProvider* provider = TrustTimeProvider::Instance();
    if (!provider) return nullptr;
    trustedProvider_ = provider;
    // A provider made after the manager hooked in (or made again) is heard from as well.
    if (hooked_) provider->OnTrustedTime.Add(this, &StampCardManager::OnTrustedTime);
    return provider;
}

DateTime StampCardManager::GetUtcNow() {
    TrustTimeProvider* provider = FindProvider();
    if (!provider) return DateTime::UtcNow();
    if (provider->IsTrusted()) return provider->Now().UtcDateTime();
    // The provider's untrusted time (forward-only) without its request for server time: the
    // access monitor reads the clock every second, and the provider's own callers, not the
    // stamp card, set the pace of its retries.
    return provider->GetLocalPreventCheatingBackwardTime().UtcDateTime();
}

bool StampCardManager::IsTrustedClock() {
    TrustTimeProvider* provider = FindProvider();
    return provider && provider->IsTrusted();
}

// Gives the record and points payload_ at it, which SavePayload and the claim callbacks rely on.
// May return null, so callers check.
std::shared_ptr<StampCardPayload> StampCardManager::GetPayload() {
    std::shared_ptr<StampCardPayload> found =
        EventService::FindPayload<StampCardPayload>(StampCardPayload::PayloadId);
    if (!found) {
        // Never stored, or unreadable: the store keeps an unreadable text aside before a new
        // record replaces it.
        found = EventService::GetPayload<StampCardPayload>(StampCardPayload::PayloadId);
        if (!found) return nullptr;
        payload_ = found;
        EventService::SavePayload(StampCardPayload::PayloadId, found);
        return found;
    }
    // Migration runs when the store hands out an object other than the one last seen, as on the
    // first load, and not on each call.
    if (found != payload_) {
        payload_ = found;
        if (StampCardCycleStore::EnsureMigrated(found.get()))
            EventService::SavePayload(StampCardPayload::PayloadId, found);
    }
    return found;
}

// Captures first, so the active cycle's archived state and the flat fields reach the store with
// the same stamps, claims and owed rewards. Does nothing until a record has been loaded.
void StampCardManager::SavePayload() {
    if (!payload_) return;
    StampCardCycleStore::CaptureActive(payload_.get());
    EventService::SavePayload(StampCardPayload::PayloadId, payload_);
}

// The three values go together. True, false and a key mean that cycle can be played; true, true
// and a key mean the clock shows a window older than that latest cycle; false, false and an empty
// key mean no access. They are compared before they are assigned, so Reconcile can tell whether
// anything moved.
bool StampCardManager::SetAccessState(bool hasActiveScheduleWindow, bool cycleMismatch,
                                      const std::string& resolvedCycleKey) {
    const bool changed = hasActiveScheduleWindow_ != hasActiveScheduleWindow ||
                         isCycleMismatch_ != cycleMismatch || resolvedCycleKey_ != resolvedCycleKey;
    hasActiveScheduleWindow_ = hasActiveScheduleWindow;
    isCycleMismatch_ = cycleMismatch;
    resolvedCycleKey_ = resolvedCycleKey;
    return changed;
}

// ---- reconcile ----

void StampCardManager::Reconcile() {
    // Without a record or either configuration, access closes and nothing is saved or announced.
    const bool configs = EnsureConfigs();
    std::shared_ptr<StampCardPayload> record = GetPayload();
    if (!record || !configs) {
        StopTimer();
        SetAccessState(false, false, {});
        return;
    }
    bool changed = false;
    bool accessChanged = false;
    const bool untrusted = !IsTrustedClock();
    const DateTime now = GetUtcNow();

    // Runs before a window is looked up: closing the old cycle works out nextTier, which joining
    // the next window uses, and records what is owed before the flat fields are blanked. It also
    // clears seasonKey, so a developer cycle closed here goes on to the calendar branch in the
    // same pass.
    changed |= FinalizeExpiredCurrent(*record, now);

    if (record->seasonKey == DebugSource) {
        // A developer cycle ignores the calendar until it ends.
        if (record->currentCycleKey.empty() ||
            now > StampCardTime::FromUtcTicks(record->currentCycleEndUtcTicks) ||
            IsCurrentCycleFullyClaimed(*record)) {
            accessChanged |= SetAccessState(false, false, {});
            StopTimer();
        } else {
            accessChanged |= SetAccessState(true, false, record->currentCycleKey);
            StartTimer();
        }
    } else {
        bool resolved = false;
        StampCardSeasonWindow season;
        StampCardWindow window;
        if (IsEnabledSystem() && cardConfig->IsCardCollectionFeatureAt(DateTime(now.Ticks())) &&
            TryResolveActiveWindow(now, season, window)) {
            // The first time a window is open with the system on, this moment becomes the
            // eligibility start that CanJoinWindow is given. Later passes leave it as it is.
            if (record->eligibleSinceUtcTicks < 1) {
                record->eligibleSinceUtcTicks = now.Ticks();
                changed = true;
            }
            bool activated = false;
            // On an untrusted clock such a window is not activated. Access becomes a mismatch
            // naming the newest cycle, so its card is unavailable while its stamps stay in the
            // record, and RefreshAccessGuard can tell when the clock has caught up.
            if (untrusted && !StampCardCycleStore::IsLatestWindow(record.get(), window, DebugSource)) {
                // The device clock points at a window older than the latest cycle on record.
                StopTimer();
                const StampCardCyclePayload* latest =
                    StampCardCycleStore::GetLatest(record.get(), DebugSource);
                accessChanged |= SetAccessState(true, true, latest ? latest->cycleKey : std::string());
                resolved = true;
            } else {
                // Pruning deletes archived cycles, so it waits for trusted time: a wrong device
                // clock could name the wrong window and cost a cycle its stamps. Its capture also
                // brings the archive level before Activate reads from it.
                if (!untrusted) changed |= StampCardCycleStore::PruneToCycle(record.get(), window.Key());
                activated = TryActivateWindow(*record, season, window, changed);
            }
            if (activated) {
                // Has to come before the timer decision, because IsCurrentCycleAvailable reads
                // these fields. A joined card that is fully claimed gets no countdown.
                accessChanged |= SetAccessState(true, false, window.Key());
                if (IsCurrentCycleAvailable()) {
                    StartTimer();
                } else {
                    StopTimer();
                }
                resolved = true;
            }
        }
        // Reached when the system or the feature is off, no window is open, or the open one cannot
        // be joined.
        if (!resolved) {
            StopTimer();
            accessChanged |= SetAccessState(false, false, {});
        }
    }

    // A pass that finds everything in place neither writes the record nor wakes listeners, so this
    // can be called often. Listeners run last, when the record and the access fields agree.
    if (changed || accessChanged) {
        SavePayload();
        StateChanged.Invoke();
    }
}

// Clears both results first. False can still leave season filled in: the season may be running
// while none of its active weeks is open at this time.
bool StampCardManager::TryResolveActiveWindow(DateTime utcNow, StampCardSeasonWindow& season,
                                              StampCardWindow& window) {
    season = {};
    window = {};
    if (!cardConfig || !stampCardConfig) return false;
    DateTime start;
    DateTime end;
    std::string key;
    if (!CardConfigSO::TryGetActiveSeasonWindow(StampCardTime::AsUtc(utcNow), start, end, key)) return false;
    season = StampCardSeasonWindow(start, end, key);
    return StampCardSchedule::TryGetActiveWindow(season, stampCardConfig->ActiveWeeks(), utcNow, window);
}

// Closes the current cycle once its end has passed; the end tick itself still belongs to the
// cycle. False means nothing was touched.
bool StampCardManager::FinalizeExpiredCurrent(StampCardPayload& record, DateTime now) {
    if (record.currentCycleKey.empty() || record.currentCycleEndUtcTicks < 1) return false;
    if (!(StampCardTime::AsUtc(now) > StampCardTime::FromUtcTicks(record.currentCycleEndUtcTicks)))
        return false;
    // Copied because Deactivate clears the field while the key is still in use here.
    const std::string key = record.currentCycleKey;
    const int32_t reached =
        stampCardConfig ? stampCardConfig->GetReachedMilestoneMask(record.currentTier, record.stamps) : 0;
    // With milestones reached as mask 7 and claimed as mask 3, mask 4 is left owed. It goes into
    // the flat list, from where CaptureActive copies it into the archived state.
    const int32_t unclaimed = reached & ~record.claimedMilestoneMask;
    if (unclaimed != 0) {
        bool merged = false;
        for (auto& entry : record.pendingRewards) {
            if (entry.cycleKey == key && entry.tier == record.currentTier) {
                entry.milestoneMask |= unclaimed;
                merged = true;
                break;
            }
        }
        if (!merged) record.pendingRewards.push_back({key, record.currentTier, unclaimed});
    }
    // The next tier and the last-resolved fields are taken before Deactivate, which zeroes the
    // stamps and the end time they are read from.
    record.nextTier = StampCardProgressionService::ResolveNextTier(record.currentTier, record.stamps);
    record.lastResolvedCycleKey = key;
    record.lastResolvedCycleEndUtcTicks = record.currentCycleEndUtcTicks;
    StampCardCycleStore::CaptureActive(&record);
    // The capture above made sure the state exists. The flag tells TryActivateWindow that this
    // cycle was settled, should the clock return to its window.
    if (StampCardCyclePayload* state = StampCardCycleStore::Find(&record, key)) state->isResolved = true;
    StampCardCycleStore::Deactivate(&record);
    return true;
}

// Makes the window's cycle the flat one, from the archive if it is known and as a new state
// otherwise. False means the window cannot be joined, and the record is then unchanged. The
// changed flag is raised but not reset, so the caller's earlier results survive.
bool StampCardManager::TryActivateWindow(StampCardPayload& record, const StampCardSeasonWindow& season,
                                         const StampCardWindow& window, bool& changed) {
    StampCardCyclePayload* state = StampCardCycleStore::Find(&record, window.Key());
    if (state) {
        const int64_t end = window.EndUtc().Ticks();
        if (state->cycleEndUtcTicks != end) {
            state->cycleEndUtcTicks = end;
            changed = true;
        }
        if (state->isResolved) {
            // The clock came back into a settled window: the cycle continues with its stamps and
            // claims, and what it owed is its card's again.
            state->isResolved = false;
            // The archived stamps and claimedMilestoneMask already make these milestones claimable
            // on the card again; keeping the pending entries too would pay them twice.
            state->pendingRewards.clear();
            changed = true;
        }
    } else {
        if (!StampCardProgressionService::CanJoinWindow(record.eligibleSinceUtcTicks, window)) return false;
        // With no resolved cycle on record, nextTier is used as stored. Otherwise
        // ResolveTierForJoin is also told whether a scheduled cycle was skipped since the last
        // resolved one.
        const StampCardTier tier =
            record.lastResolvedCycleEndUtcTicks < 1
                ? record.nextTier
                : StampCardProgressionService::ResolveTierForJoin(
                      record.nextTier, HasMissedScheduledCycle(record, season, window));
        record.nextTier = tier;
        record.cycleStates.push_back(StampCardCycleStore::Create(season, window, tier));
        record.hasEverJoined = true;
        changed = true;
        // Taken after push_back, which may move the vector's elements. Activate copies the state
        // before it appends, and the pointer is not used after that call.
        state = &record.cycleStates.back();
    }
    changed |= StampCardCycleStore::Activate(&record, state);
    // Comes after Activate because the tracking call reads currentTier, which Activate has just
    // set.
    changed |= EnsureCycleTracking(record, window);
    return true;
}

bool StampCardManager::HasMissedScheduledCycle(const StampCardPayload& record,
                                               const StampCardSeasonWindow& season,
                                               const StampCardWindow& window) const {
    if (!stampCardConfig) return false;
    // The span searched runs from the end of the last resolved cycle to the start of the window
    // being joined. The season named in the record is tried first, if its bounds are set, and then
    // the season of the new window.
    const DateTime from = StampCardTime::FromUtcTicks(record.lastResolvedCycleEndUtcTicks);
    const auto& weeks = stampCardConfig->ActiveWeeks();
    if (record.seasonStartUtcTicks >= 1 && record.seasonEndUtcTicks >= 1) {
        const StampCardSeasonWindow recorded(StampCardTime::FromUtcTicks(record.seasonStartUtcTicks),
                                             StampCardTime::FromUtcTicks(record.seasonEndUtcTicks),
                                             record.seasonKey);
        if (StampCardSchedule::HasScheduledWindowBetween(recorded, weeks, from, window.StartUtc()))
            return true;
    }
    return StampCardSchedule::HasScheduledWindowBetween(season, weeks, from, window.StartUtc());
}

// Reports a join once per cycle key. The key is stored after the tracking call succeeds, so a
// failed report is tried again when Reconcile next activates the window.
bool StampCardManager::EnsureCycleTracking(StampCardPayload& record, const StampCardWindow& window) {
    if (record.trackingParticipationCycleKey == window.Key()) return false;
    if (!StampCardTrackingService::TryTrackCycleJoined(record.trackingParticipationCycleKey, window.Key(),
                                                       window.StartUtc(), record.currentTier))
        return false;
    record.trackingParticipationCycleKey = window.Key();
    return true;
}

void StampCardManager::RefreshAccessGuard() {
    if (!EnsureConfigs()) return;
    std::shared_ptr<StampCardPayload> record = GetPayload();
    if (!record) return;
    // From here on the cached access fields are compared with what the clock says, and Reconcile
    // is called on a disagreement. A regular check that finds agreement is just a read.
    const bool untrusted = !IsTrustedClock();
    const DateTime now = GetUtcNow();
    if (record->seasonKey == DebugSource) {
        // A developer cycle follows no window: only its end changes its access.
        if (!record->currentCycleKey.empty() &&
            now > StampCardTime::FromUtcTicks(record->currentCycleEndUtcTicks))
            Reconcile();
        return;
    }
    StampCardSeasonWindow season;
    StampCardWindow window;
    if (!TryResolveActiveWindow(now, season, window)) {
        if (hasActiveScheduleWindow_ || isCycleMismatch_ || !resolvedCycleKey_.empty()) Reconcile();
        return;
    }
    // On trusted time the fields must show the open window. A window that cannot be joined keeps
    // failing this test, so Reconcile runs at each check then, but without a change it neither
    // saves nor notifies.
    if (!untrusted) {
        if (!(hasActiveScheduleWindow_ && !isCycleMismatch_ && resolvedCycleKey_ == window.Key()))
            Reconcile();
        return;
    }
    // A matching key with the mismatch flag up means the clock has come back to the latest cycle,
    // so Reconcile opens it again.
    if (resolvedCycleKey_ == window.Key()) {
        if (!(hasActiveScheduleWindow_ && !isCycleMismatch_)) Reconcile();
        return;
    }
    // A clock still behind the latest cycle is what Reconcile has already recorded, so there is
    // nothing to redo.
    if (hasActiveScheduleWindow_ && isCycleMismatch_ &&
        !StampCardCycleStore::IsLatestWindow(record.get(), window, DebugSource))
        return;
    Reconcile();
}

// ---- predicates ----

bool StampCardManager::IsCurrentCycleFullyClaimed(const StampCardPayload& record) const {
    if (!stampCardConfig) return false;
    const int32_t max = stampCardConfig->GetMaxStamps(record.currentTier);
    // The card has to be full as well as claimed. With 10 of 10 stamps and reached mask 7, claimed
    // mask 7 means done, while claimed mask 3 does not. A tier without a card does not count as
    // done.
    if (max <= 0 || record.stamps < max) return false;
    const int32_t reached = stampCardConfig->GetReachedMilestoneMask(record.currentTier, record.stamps);
    return reached != 0 && (reached & ~record.claimedMilestoneMask) == 0;
}

bool StampCardManager::IsCurrentCycleAvailable() {
    // Relies on the access fields from the last Reconcile and does not look at the clock;
    // HasOpenCurrentCycle adds that. The key comparison below rejects a record whose cycle is not
    // the one access was given for.
    if (!IsEnabledSystem() || !hasActiveScheduleWindow_ || isCycleMismatch_) return false;
    EnsureConfigs();
    std::shared_ptr<StampCardPayload> record = GetPayload();
    if (!record || record->currentCycleKey.empty() || record->currentCycleKey != resolvedCycleKey_)
        return false;
    return !IsCurrentCycleFullyClaimed(*record);
}

bool StampCardManager::HasOpenCurrentCycle(const StampCardPayload& record) {
    if (!IsCurrentCycleAvailable() || record.currentCycleKey.empty()) return false;
    // The end can pass between two runs of Reconcile, so the clock is read here before a stamp,
    // claim or popup is allowed.
    if (GetUtcNow() > StampCardTime::FromUtcTicks(record.currentCycleEndUtcTicks)) return false;
    return !IsCurrentCycleFullyClaimed(record);
}

bool StampCardManager::HasCompletedCurrentCycleReward(const StampCardPayload& record) {
    if (!HasOpenCurrentCycle(record) || !stampCardConfig) return false;
    const int32_t max = stampCardConfig->GetMaxStamps(record.currentTier);
    // Needs a full card: milestones reached on a part-filled card do not count here, although
    // TryClaimCurrentRewards would pay them.
    if (max <= 0 || record.stamps < max) return false;
    const int32_t reached = stampCardConfig->GetReachedMilestoneMask(record.currentTier, record.stamps);
    return (reached & ~record.claimedMilestoneMask) != 0;
}

// Finds the first entry with a non-zero mask in archive order. The cycle pointer leads into
// cycleStates, so it must not be used after a call that may append, such as SavePayload. On false
// it is null.
bool StampCardManager::TryFindPendingReward(StampCardPayload& record, StampCardCyclePayload*& cycle,
                                            size_t& index) {
    cycle = nullptr;
    index = 0;
    for (auto& state : record.cycleStates) {
        for (size_t i = 0; i < state.pendingRewards.size(); ++i) {
            if (state.pendingRewards[i].milestoneMask == 0) continue;
            cycle = &state;
            index = i;
            return true;
        }
    }
    return false;
}

bool StampCardManager::HasPendingExpiredReward() {
    if (!IsEnabledSystem()) return false;
    std::shared_ptr<StampCardPayload> record = GetPayload();
    if (!record) return false;
    StampCardCyclePayload* cycle = nullptr;
    size_t index = 0;
    return TryFindPendingReward(*record, cycle, index);
}

bool StampCardManager::HasPendingRewardToClaim() {
    if (!IsEnabledSystem()) return false;
    if (HasPendingExpiredReward()) return true;
    std::shared_ptr<StampCardPayload> record = GetPayload();
    // A full current card is not offered for claiming while its popup is still queued; the showing
    // goes first.
    return record && !ShouldExecuteCurrentPresentation() && HasCompletedCurrentCycleReward(*record);
}

bool StampCardManager::ShouldExecuteCurrentPresentation() {
    if (!IsEnabledSystem()) return false;
    std::shared_ptr<StampCardPayload> record = GetPayload();
    // The queue flag alone is not enough: it is kept in the record and may still be set when the
    // cycle is no longer open.
    return record && record->presentationQueued && HasOpenCurrentCycle(*record);
}

StampCardPresentationReason StampCardManager::CurrentPresentationReason() {
    if (!ShouldExecuteCurrentPresentation()) return StampCardPresentationReason::None;
    return payload_ ? payload_->presentationReason : StampCardPresentationReason::None;
}

// Reads the record as it stands, without Reconcile, and leaves the queued popup and its animation
// count in place.
std::optional<StampCardSnapshot> StampCardManager::GetSnapshot() {
    EnsureConfigs();
    std::shared_ptr<StampCardPayload> record = GetPayload();
    if (!record) return std::nullopt;
    return BuildSnapshot(*record, std::nullopt);
}

bool StampCardManager::TryGetTimeRemaining(TimeSpan& remaining) {
    remaining = TimeSpan::Zero();
    std::shared_ptr<StampCardPayload> record = GetPayload();
    if (!record || !HasOpenCurrentCycle(*record)) return false;
    const TimeSpan left = StampCardTime::FromUtcTicks(record->currentCycleEndUtcTicks) - GetUtcNow();
    // The clock is read a second time after the open check and may have passed the end in between,
    // so a negative rest is cut to zero.
    remaining = left < TimeSpan::Zero() ? TimeSpan::Zero() : left;
    return true;
}

// A given animationCount replaces the stored number of stamps to animate. Milestones and the
// maximum come from the present configuration, not from the record.
std::optional<StampCardSnapshot> StampCardManager::BuildSnapshot(
    const StampCardPayload& record, std::optional<int32_t> animationCount) const {
    if (!stampCardConfig || record.currentCycleKey.empty()) return std::nullopt;
    StampCardSnapshot snapshot;
    snapshot.IsAvailable = IsEnabledSystem();
    snapshot.HasActiveCycle = true;
    snapshot.Tier = record.currentTier;
    snapshot.Stamps = record.stamps;
    snapshot.MaxStamps = stampCardConfig->GetMaxStamps(record.currentTier);
    snapshot.ClaimedMilestoneMask = record.claimedMilestoneMask;
    snapshot.NewlyEarnedStampCount = animationCount.value_or(record.pendingStampAnimationCount);
    snapshot.CycleEndUtc = StampCardTime::FromUtcTicks(record.currentCycleEndUtcTicks);
    snapshot.Milestones = stampCardConfig->GetMilestones(record.currentTier);
    snapshot.CycleKey = record.currentCycleKey;
    return snapshot;
}

// ---- stamps and the queue ----

int32_t StampCardManager::GetPresentationPriority(StampCardPresentationReason reason) {
    // The values matter just relative to one another: the higher one wins in QueuePresentation.
    // None falls to the default of 0, so the named reasons can replace it.
    switch (reason) {
        case StampCardPresentationReason::Manual:
            return 5;
        case StampCardPresentationReason::QualifyingPack:
            return 4;
        case StampCardPresentationReason::NonQualifyingPack:
            return 3;
        case StampCardPresentationReason::DayThreeHomeReturn:
            return 2;
        case StampCardPresentationReason::ColdLaunch:
            return 1;
        default:
            return 0;
    }
}

void StampCardManager::QueuePresentation(StampCardPayload& record, StampCardPresentationReason reason) {
    // Does nothing without an open cycle, and leaves saving to the caller.
    if (!HasOpenCurrentCycle(record)) return;
    record.presentationQueued = true;
    // With QualifyingPack (4) stored, a later NonQualifyingPack (3) leaves the stronger reason in
    // place, while Manual (5) replaces it. Equal priority replaces too.
    if (GetPresentationPriority(reason) >= GetPresentationPriority(record.presentationReason))
        record.presentationReason = reason;
}

void StampCardManager::React(const CardPackEarnedEvent& e) {
    if (e.Amount <= 0 || !e.ParticipatesInStampCard || !IsEnabledSystem()) return;
    // Settles the calendar first, so a pack earned just after a cycle ended does not stamp the old
    // card.
    Reconcile();
    std::shared_ptr<StampCardPayload> record = GetPayload();
    if (!record || !HasOpenCurrentCycle(*record)) return;
    const bool stampCardPlacement = StampCardTrackingService::IsStampCardPlacement(e.Placement);
    if (!StampCardProgressionService::IsQualifyingPack(e.ResolvedType)) {
        // A pack that earns no stamp can still bring the card up, unless the event asks for no
        // popup or its placement is the stamp card's own.
        if (e.ShowStampCardPopup && !stampCardPlacement) {
            QueuePresentation(*record, StampCardPresentationReason::NonQualifyingPack);
            SavePayload();
            StateChanged.Invoke();
        }
        return;
    }
    const int32_t max = stampCardConfig->GetMaxStamps(record->currentTier);
    // At 8 of 10 stamps an amount of 5 adds 2, and the other 3 are dropped. The room does not go
    // below 0 even if the configured maximum has fallen under the stored stamps; std::clamp needs
    // that, as its upper bound must not be under its lower one.
    const int32_t room = std::max(0, max - record->stamps);
    const int32_t added = std::clamp(e.Amount, 0, room);
    if (added < 1) {
        // A full card: nothing is carried over, but the popup still shows the card.
        if (!stampCardPlacement) QueuePresentation(*record, StampCardPresentationReason::QualifyingPack);
        SavePayload();
    } else {
        const int32_t previous = record->stamps;
        record->stamps += added;
        // Adds up over several packs until a showing consumes it, so the next popup animates them
        // together.
        record->pendingStampAnimationCount += added;
        if (!stampCardPlacement) QueuePresentation(*record, StampCardPresentationReason::QualifyingPack);
        SavePayload();
        StampCardTrackingService::TrackStampsEarned(
            previous, added, stampCardConfig->GetMilestones(record->currentTier), record->currentTier);
    }
    StateChanged.Invoke();
}

bool StampCardManager::IsThirdDay(const StampCardPayload& record) {
    if (record.currentCycleStartUtcTicks <= 0) return false;
    // Compares UTC dates, not elapsed hours: a cycle started on Monday at 23:00 is in its third
    // day from Wednesday 00:00, 25 hours later.
    const DateTime startDate = StampCardTime::FromUtcTicks(record.currentCycleStartUtcTicks).Date();
    const DateTime today = StampCardTime::AsUtc(GetUtcNow()).Date();
    return (today - startDate).TotalDays() >= 2;
}

void StampCardManager::OnHomeStartPrePopup() {
    Reconcile();
    if (HasPendingRewardToClaim() && !HasPendingExpiredReward()) {
        // A complete card waits: the pending-reward step offers the claim.
        hasProcessedFirstHomeThisProcess_ = true;
        return;
    }
    std::shared_ptr<StampCardPayload> record = GetPayload();
    // Returning here leaves hasProcessedFirstHomeThisProcess_ as it was, so the first home start
    // with an open cycle can still count as the cold launch.
    if (!record || !HasOpenCurrentCycle(*record)) return;
    const StampCardCyclePayload* state = StampCardCycleStore::Find(record.get(), record->currentCycleKey);
    // Queues on the first such home start of the process and, after that, as long as this cycle's
    // popup has not been reported through NotifyPopupShown. A cycle that begins in mid-session
    // therefore gets its showing too.
    if (!state || !state->hasShownFirstPopup || !hasProcessedFirstHomeThisProcess_) {
        hasProcessedFirstHomeThisProcess_ = true;
        QueuePresentation(*record, StampCardPresentationReason::ColdLaunch);
    } else if (TempData::FromGamePlay && IsThirdDay(*record)) {
        // Nothing marks this as done, so a later return from gameplay in the same cycle can queue
        // it again.
        QueuePresentation(*record, StampCardPresentationReason::DayThreeHomeReturn);
    } else {
        return;
    }
    SavePayload();
    StateChanged.Invoke();
}

bool StampCardManager::TryConsumeCurrentPresentation(StampCardSnapshot& snapshot,
                                                     StampCardPresentationReason& reason) {
    snapshot = {};
    reason = StampCardPresentationReason::None;
    Reconcile();
    if (!ShouldExecuteCurrentPresentation()) return false;
    std::shared_ptr<StampCardPayload> record = GetPayload();
    reason = record->presentationReason;
    // Built before the count is cleared, since the snapshot carries the number of stamps to
    // animate. The queue is then emptied and saved even if no snapshot could be built, so the same
    // showing is not handed out twice.
    std::optional<StampCardSnapshot> built = BuildSnapshot(*record, record->pendingStampAnimationCount);
    record->presentationQueued = false;
    record->presentationReason = StampCardPresentationReason::None;
    record->pendingStampAnimationCount = 0;
    SavePayload();
    if (!built) {
        reason = StampCardPresentationReason::None;
        return false;
    }
    snapshot = std::move(*built);
    return true;
}

bool StampCardManager::TryBuildManualSnapshot(StampCardSnapshot& snapshot) {
    snapshot = {};
    Reconcile();
    std::shared_ptr<StampCardPayload> record = GetPayload();
    if (!record || !HasOpenCurrentCycle(*record)) return false;
    // Passing 0 shows the card at rest; the queued showing and its animation count stay for later.
    std::optional<StampCardSnapshot> built = BuildSnapshot(*record, 0);
    if (!built) return false;
    snapshot = std::move(*built);
    return true;
}

// ---- claims ----

std::vector<Reward> StampCardManager::AggregateRewards(const std::vector<Reward>& rewards) {
    // Sums rewards of the same type and eventId in order of first appearance: 50 and 100 of one
    // kind become a single 150. The entries are clones, so adding up does not alter the rewards
    // passed in.
    std::vector<Reward> merged;
    for (const Reward& reward : rewards) {
        auto it = std::find_if(merged.begin(), merged.end(), [&](const Reward& entry) {
            return entry.type == reward.type && entry.eventId == reward.eventId;
        });
        if (it != merged.end()) {
            it->amount += reward.amount;
        } else {
            merged.push_back(reward.Clone());
        }
    }
    return merged;
}

// Pays the milestones in the mask one at a time, each in its own transaction, and returns what was
// paid. The callback must mark the given bit as claimed in payload_. If a grant throws, earlier
// milestones stay paid and marked, this one is rolled back, and the exception goes on to the
// caller.
std::vector<Reward> StampCardManager::GrantMilestones(StampCardTier tier, int32_t mask,
                                                      const std::function<void(int32_t bit)>& onGranted) {
    std::vector<Reward> result;
    if (!stampCardConfig) return result;
    // The configuration at claim time decides what each bit pays.
    const std::vector<StampCardMilestoneConfig> milestones = stampCardConfig->GetMilestones(tier);
    const std::string placement = StampCardTrackingService::GetPlacementForTier(tier);
    // Stops at 32, the width of the mask; a milestone beyond it has no bit to mark.
    for (size_t i = 0; i < milestones.size() && i < 32; ++i) {
        const int32_t bit = Bit(i);
        if ((mask & bit) == 0) continue;
        std::vector<Reward> rewards;
        for (const Reward& reward : milestones[i].Rewards()) rewards.push_back(reward.Clone());
        // The milestone's mark and its grant are one step: the record's reward transaction holds
        // every save (this record's too) until both are done, so a kill in between keeps neither,
        // and a failed grant puts the mark back.
        auto apply = [&] {
            // The mark comes before the save, so the record written inside the transaction already
            // shows the milestone as claimed.
            onGranted(bit);
            SavePayload();
            RewardUtils::GrantRewards(rewards, StampCardTrackingService::RewardReason, placement, true, false,
                                      true);
        };
        // A copy of the whole record, because the callback may change the flat fields, the
        // archived state and both pending lists.
        const std::optional<StampCardPayload> before =
            payload_ ? std::optional<StampCardPayload>(*payload_) : std::nullopt;
        try {
            if (GameData* playerRecord = GameData::Instance()) {
                playerRecord->CommitRewardMutation(apply);
            } else {
                apply();
            }
        } catch (...) {
            // A failed grant keeps no mark either.
            if (payload_ && before) {
                *payload_ = *before;
                SavePayload();
            }
            throw;
        }
        for (const Reward& reward : rewards) result.push_back(reward.Clone());
    }
    return result;
}

bool StampCardManager::TryClaimCurrentRewards(StampCardRewardGrant& grant) {
    grant = {};
    // Reconcile can call StateChanged listeners, and a claim started from one of them is turned
    // away here. The flag is therefore raised before Reconcile runs.
    if (claimInProgress_) return false;
    ClaimScope claiming(claimInProgress_);
    Reconcile();
    std::shared_ptr<StampCardPayload> record = GetPayload();
    if (!record || !HasOpenCurrentCycle(*record)) return false;
    const StampCardTier tier = record->currentTier;
    // Reached mask 7 with claimed mask 1 gives 6, so the second and third milestones are paid in
    // one call. The card need not be full.
    const int32_t mask =
        stampCardConfig->GetReachedMilestoneMask(tier, record->stamps) & ~record->claimedMilestoneMask;
    if (mask == 0) return false;
    const std::string key = record->currentCycleKey;
    // The bit goes into the flat mask; the SavePayload that follows in GrantMilestones carries it
    // into the archived state.
    std::vector<Reward> rewards = GrantMilestones(tier, mask, [this](int32_t bit) {
        if (payload_) payload_->claimedMilestoneMask |= bit;
    });
    grant = StampCardRewardGrant(key, tier, mask, AggregateRewards(rewards));
    // The claim answers the queued showing; the reason stays, so a weaker one cannot replace it.
    payload_->presentationQueued = false;
    SavePayload();
    StateChanged.Invoke();
    return true;
}

bool StampCardManager::TryClaimNextExpiredReward(StampCardRewardGrant& grant) {
    grant = {};
    // Unlike the claim of the current card, this does not reconcile first. It pays one pending
    // entry per call, so a caller with several owed entries has to call again.
    if (!IsEnabledSystem() || claimInProgress_) return false;
    EnsureConfigs();
    std::shared_ptr<StampCardPayload> record = GetPayload();
    if (!record) return false;
    StampCardCyclePayload* cycle = nullptr;
    size_t index = 0;
    if (TryFindPendingReward(*record, cycle, index)) {
        // Held for this block alone: the fallback after it calls TryClaimCurrentRewards, which
        // refuses to run while the flag is up.
        ClaimScope claiming(claimInProgress_);
        // Entry and key are copied, because clearing the last bit erases the entry and a save
        // during the grant may move the archive's elements.
        const StampCardPendingRewardPayload entry = cycle->pendingRewards[index];
        const std::string cycleKey = cycle->cycleKey;
        std::vector<Reward> rewards = GrantMilestones(entry.tier, entry.milestoneMask, [&](int32_t bit) {
            if (!payload_) return;
            // Looked up by key for each bit, as pointers into the archive may not last from one
            // grant to the next.
            StampCardCyclePayload* state = StampCardCycleStore::Find(payload_.get(), cycleKey);
            if (!state) return;
            ClearPendingBits(state->pendingRewards, entry.cycleKey, entry.tier, bit);
            // The cycle's card keeps the claim too: a clock set back into its window resumes it
            // with this milestone claimed, not owed again.
            if (state->tier == entry.tier) state->claimedMilestoneMask |= bit;
            if (payload_->activeCycleKey == cycleKey) {
                // The active cycle's working copies are what the next save captures.
                ClearPendingBits(payload_->pendingRewards, entry.cycleKey, entry.tier, bit);
                if (payload_->currentTier == entry.tier) payload_->claimedMilestoneMask |= bit;
            }
        });
        SavePayload();
        grant =
            StampCardRewardGrant(entry.cycleKey, entry.tier, entry.milestoneMask, AggregateRewards(rewards));
        StateChanged.Invoke();
        return true;
    }
    if (HasCompletedCurrentCycleReward(*record)) return TryClaimCurrentRewards(grant);
    return false;
}

void StampCardManager::NotifyPopupShown(StampCardPresentationReason reason, const std::string& cycleKey) {
    if (std::shared_ptr<StampCardPayload> record = GetPayload()) {
        // An empty key means the current cycle. The popup is tracked below in either case, also
        // when its first showing was already marked.
        const std::string key = cycleKey.empty() ? record->currentCycleKey : cycleKey;
        if (StampCardCycleStore::MarkFirstPopupShown(record.get(), key)) {
            SavePayload();
            StateChanged.Invoke();
        }
    }
    StampCardTrackingService::TrackPopupShown(reason);
}

void StampCardManager::NotifyPopupClosed(bool proceeded) {
    StampCardTrackingService::TrackPopupClosed(proceeded);
}

void StampCardManager::NotifyPopupInspected() {
    StampCardTrackingService::TrackInspect();
}

// ---- routines ----

void StampCardManager::StartTimer() {
    // Allows one countdown at a time. The availability test reads the access fields, so
    // SetAccessState has to run before this.
    if (timer_ || !IsActiveHost() || !IsCurrentCycleAvailable()) return;
    const uint64_t generation = ++timerGeneration_;
    platform::RoutineHandle handle = StartCoroutine(TimerRoutine(generation));
    // The routine may run its first steps inside StartCoroutine and end there, or be stopped by a
    // TimerTick listener. The generation has then moved on, and storing this handle would make a
    // finished routine look like a running timer.
    if (generation == timerGeneration_) timer_ = handle;
}

void StampCardManager::StopTimer() {
    ++timerGeneration_;
    // The raised generation covers what this call cannot: a routine whose handle is not stored
    // yet, or one stopped from within its own tick, sees the new number and leaves.
    if (timer_) StopCoroutine(timer_);
    timer_ = {};
}

platform::Routine StampCardManager::TimerRoutine(uint64_t generation) {
    for (;;) {
        if (!IsCurrentCycleAvailable()) break;
        if (!payload_) break;
        // The same strict comparison as in FinalizeExpiredCurrent, so the Reconcile after the loop
        // does not come a tick too early.
        if (GetUtcNow() > StampCardTime::FromUtcTicks(payload_->currentCycleEndUtcTicks)) break;
        TimerTick.Invoke();
        // Checked after the listeners and again after the wait, since the timer may have been
        // stopped or replaced during either. A replaced routine leaves without settling anything.
        if (generation != timerGeneration_) co_return;
        co_await platform::WaitForSeconds{TimerWait};
        if (generation != timerGeneration_) co_return;
    }
    // Stopped by itself (the cycle ended or is no longer available): settle, then tell the clocks.
    ++timerGeneration_;
    // Cleared before Reconcile, so that Reconcile can start a timer for the next cycle and
    // StopTimer does not try to stop this routine while it is still running.
    timer_ = {};
    Reconcile();
    TimerTick.Invoke();
}

void StampCardManager::StartAccessMonitor() {
    if (accessMonitor_ || !IsEnabledSystem() || !IsActiveHost()) return;
    const uint64_t generation = ++monitorGeneration_;
    platform::RoutineHandle handle = StartCoroutine(AccessMonitorRoutine(generation));
    // Follows the timer's generation scheme: the handle is kept if the monitor was not stopped or
    // restarted during StartCoroutine.
    if (generation == monitorGeneration_) accessMonitor_ = handle;
}

void StampCardManager::StopAccessMonitor() {
    ++monitorGeneration_;
    if (accessMonitor_) StopCoroutine(accessMonitor_);
    accessMonitor_ = {};
}

platform::Routine StampCardManager::AccessMonitorRoutine(uint64_t generation) {
    for (;;) {
        if (!IsEnabledSystem() || !IsActiveHost()) {
            // Leaving on its own, the routine gives up the handle so StartAccessMonitor can start
            // a new one. The generation test leaves a newer monitor's handle alone.
            if (generation == monitorGeneration_) accessMonitor_ = {};
            co_return;
        }
        co_await platform::WaitForSecondsRealtime{AccessMonitorWait};
        if (generation != monitorGeneration_) co_return;
        RefreshAccessGuard();
        // RefreshAccessGuard can reach listeners through Reconcile, and one of them may have
        // switched the system off.
        if (generation != monitorGeneration_) co_return;
    }
}

// ---- developer operations ----

bool StampCardManager::RequireDevelopmentBuild(const char* operation) const {
    if (platform::Application::isDevelopmentBuild()) return true;
    platform::Debug::LogWarning(std::string(kLogTag) + operation +
                                " refused: developer operations run only in development builds");
    return false;
}

bool StampCardManager::DebugSetSystemEnabled(bool enabled) {
    if (!RequireDevelopmentBuild("DebugSetSystemEnabled")) return false;
    EnableSystem(enabled);
    return enableSystem == enabled;
}

bool StampCardManager::DebugStartCycle(StampCardTier tier) {
    if (!RequireDevelopmentBuild("DebugStartCycle")) return false;
    EnsureConfigs();
    // Tested before anything is changed, so a refused tier leaves the running cycle alone.
    if (!IsDefinedStampCardTier(tier) || !stampCardConfig || stampCardConfig->GetMaxStamps(tier) <= 0) {
        platform::Debug::LogWarning(std::string(kLogTag) + "DebugStartCycle refused: tier " +
                                    std::to_string(static_cast<int32_t>(tier)) + " has no card");
        return false;
    }
    // Done before the record is fetched, because switching on reconciles and may change it.
    if (!IsEnabledSystem()) EnableSystem(true);
    std::shared_ptr<StampCardPayload> record = GetPayload();
    if (!record) return false;
    // Archives the running cycle with its stamps before its flat fields are reused.
    StampCardCycleStore::Deactivate(record.get());
    const DateTime now = StampCardTime::AsUtc(GetUtcNow());
    const std::string key =
        std::string(DebugSource) + ":" + StampCardTierName(tier) + ":" + std::to_string(now.Ticks());
    record->schemaVersion = StampCardPayload::CurrentSchemaVersion;
    record->eligibleSinceUtcTicks = now.Ticks();
    record->hasEverJoined = true;
    // Marks a developer cycle: Reconcile and RefreshAccessGuard then skip the calendar, and
    // IsLatestWindow, given this source to exclude, passes over it.
    record->seasonKey = DebugSource;
    record->seasonStartUtcTicks = now.AddDays(-1).Ticks();
    record->seasonEndUtcTicks = now.AddDays(30).Ticks();
    record->activeCycleKey = key;
    record->currentCycleKey = key;
    record->currentCycleStartUtcTicks = now.AddMinutes(-1).Ticks();
    record->currentCycleEndUtcTicks = now.AddDays(3).Ticks();
    record->currentWeekNumber = 1;
    record->currentTier = tier;
    record->nextTier = tier;
    record->stamps = 0;
    record->claimedMilestoneMask = 0;
    record->pendingStampAnimationCount = 0;
    record->pendingRewards.clear();
    record->presentationQueued = true;
    record->presentationReason = StampCardPresentationReason::Manual;
    if (record->trackingParticipationCycleKey != key &&
        StampCardTrackingService::TryTrackCycleJoined(
            record->trackingParticipationCycleKey, key,
            StampCardTime::FromUtcTicks(record->currentCycleStartUtcTicks), tier))
        record->trackingParticipationCycleKey = key;
    // The capture inside this call creates the archived state from the flat fields. Access is set
    // next and the timer started last, as it would not start without access.
    SavePayload();
    SetAccessState(true, false, key);
    StartTimer();
    StateChanged.Invoke();
    TimerTick.Invoke();
    return true;
}

bool StampCardManager::DebugSetStamps(int32_t stamps) {
    if (!RequireDevelopmentBuild("DebugSetStamps")) return false;
    EnsureConfigs();
    std::shared_ptr<StampCardPayload> record = GetPayload();
    if (!record || !HasOpenCurrentCycle(*record)) return false;
    const StampCardTier tier = record->currentTier;
    const int32_t target = std::clamp(stamps, 0, stampCardConfig->GetMaxStamps(tier));
    const int32_t previous = record->stamps;
    // Raising from 3 to 7 with 2 stamps still to animate gives 6, and the clamp keeps the number
    // within the 7 on the card. Lowering drops the animation. Claimed milestones are not changed
    // in either case.
    record->pendingStampAnimationCount =
        target >= previous ? std::clamp(target - previous + record->pendingStampAnimationCount, 0, target)
                           : 0;
    record->stamps = target;
    QueuePresentation(*record, StampCardPresentationReason::Manual);
    SavePayload();
    if (target > previous)
        StampCardTrackingService::TrackStampsEarned(previous, target - previous,
                                                    stampCardConfig->GetMilestones(tier), tier);
    StateChanged.Invoke();
    return true;
}

bool StampCardManager::DebugAddPack(CardPackType packType, int32_t amount) {
    if (!RequireDevelopmentBuild("DebugAddPack")) return false;
    if (amount < 1) return false;
    EnsureConfigs();
    std::shared_ptr<StampCardPayload> record = GetPayload();
    if (!record || !HasOpenCurrentCycle(*record)) return false;
    CardPackEarnedEvent e;
    e.RequestedType = packType;
    e.ResolvedType = packType;
    e.Amount = amount;
    e.Reason = DebugSource;
    e.Placement = DebugSource;
    e.ParticipatesInStampCard = true;
    e.ShowStampCardPopup = true;
    // Goes through the ordinary event handler, so the cap, the queue and the tracking work as for
    // an earned pack. True means the event was handed over, not that a stamp was added: the pack
    // type may not qualify.
    React(e);
    return true;
}

bool StampCardManager::DebugCompleteCurrentCycle() {
    if (!RequireDevelopmentBuild("DebugCompleteCurrentCycle")) return false;
    if (!EnsureConfigs()) return false;
    std::shared_ptr<StampCardPayload> record = GetPayload();
    if (!record) return false;
    return DebugSetStamps(stampCardConfig->GetMaxStamps(record->currentTier));
}

bool StampCardManager::DebugQueuePresentation() {
    if (!RequireDevelopmentBuild("DebugQueuePresentation")) return false;
    EnsureConfigs();
    std::shared_ptr<StampCardPayload> record = GetPayload();
    if (!record || !HasOpenCurrentCycle(*record)) return false;
    // Manual has the highest priority, so it replaces the reason of a showing already queued.
    QueuePresentation(*record, StampCardPresentationReason::Manual);
    SavePayload();
    StateChanged.Invoke();
    return true;
}

bool StampCardManager::DebugExpireCurrentCycle() {
    if (!RequireDevelopmentBuild("DebugExpireCurrentCycle")) return false;
    EnsureConfigs();
    std::shared_ptr<StampCardPayload> record = GetPayload();
    if (!record || record->currentCycleKey.empty()) return false;
    const DateTime now = StampCardTime::AsUtc(GetUtcNow());
    // One second in the past passes the strict comparison in FinalizeExpiredCurrent, which settles
    // the cycle as if it had run out. If the cycle came from the calendar and its window is still
    // open, a later Reconcile can find it resolved in the archive and open it again with the
    // window's end.
    record->currentCycleEndUtcTicks = now.AddSeconds(-1).Ticks();
    if (!FinalizeExpiredCurrent(*record, now)) return false;
    StopTimer();
    SetAccessState(false, false, {});
    SavePayload();
    StateChanged.Invoke();
    TimerTick.Invoke();
    return true;
}

bool StampCardManager::DebugResetData() {
    if (!RequireDevelopmentBuild("DebugResetData")) return false;
    StopTimer();
    EventService::ResetPayload(StampCardPayload::PayloadId);
    // The save below hands this fresh record to the store. The process flags go back as well, so
    // the next home start with an open cycle counts as the first.
    payload_ = std::make_shared<StampCardPayload>();
    hasProcessedFirstHomeThisProcess_ = false;
    claimInProgress_ = false;
    SetAccessState(false, false, {});
    SavePayload();
    StateChanged.Invoke();
    TimerTick.Invoke();
    return true;
}
