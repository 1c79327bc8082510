/*
 * Runs the win streak: level hooks raise or lower the count in the saved payload, and a strategy
 * table turns that count into milestones, progress and claims. A level result passes the nightmare
 * and join checks, then MayWrite, and listeners are told after the save. The table follows the
 * payload's strategyId. A remote-config fetch may move the payload to another strategy; while that
 * move is unsettled, a pending flag keeps it waiting for a home start, a cycle update or the retry
 * coroutine. The config must be loaded before any table can be resolved.
 */
#include "events/streaks/win_streak/WinStreakManager.h"

#include <algorithm>

#include "analytics/Metricove.h"
#include "events/EventCycleManager.h"
#include "events/EventService.h"
#include "events/streaks/win_streak/WinStreakHomeEntries.h"
#include "events/streaks/win_streak/WinStreakPopupNames.h"
#include "events/streaks/win_streak/WinStreakProgressMigrations.h"
#include "events/streaks/win_streak/WinStreakService.h"
#include "events/streaks/win_streak/ui/WinStreakHomeBtn.h"
#include "framework/events/CommonHook.h"
#include "gameplay/TempData.h"
#include "home/screen/HomeFrame.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/text/Format.h"
#include "platform/time/DateTime.h"
#include "player_data/record/GameData.h"
#include "remote_config/CV_Data.h"
#include "remote_config/FirebaseManager.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "ui_kit/frames/FrameBase.h"

namespace {

const char* Bool(bool value) {
    return value ? "True" : "False";
}

// None leaves the switch instead of returning inside it, so a value outside the enum also ends up
// as "None".
const char* StateName(WinStreakState state) {
    switch (state) {
        case WinStreakState::Win:
            return "Win";
        case WinStreakState::Lose:
            return "Lose";
        case WinStreakState::None:
            break;
    }
    return "None";
}

}  // namespace

void WinStreakManager::Awake() {
    // A second manager stops here, before it makes its object persistent or registers hooks;
    // otherwise one won level would be counted by both.
    if (instance_ && instance_.Get() != this) return;
    instance_ = this;
    platform::Object::DontDestroyOnLoad(&gameObject());
    if (enableSystem) InitializeManager();
}

// The fetch notice and the hooks are static lists that outlive the manager: a destroyed manager
// leaves them whatever its switch (its references already read empty here).
void WinStreakManager::OnDestroy() {
    DeinitializeManager();
    CV_Singleton<WinStreakManager>::OnDestroy();
}

void WinStreakManager::EnableSystem(bool enable) {
    if (enable == enableSystem) return;
    // Stored before the set-up runs: when the config is missing, InitializeManager calls
    // EnableSystem(false) from inside, and that call would return early if the flag still read
    // false.
    enableSystem = enable;
    if (enable)
        InitializeManager();
    else
        DeinitializeManager();
    platform::Debug::Log(std::string("[WinStreakManager] System has been ") +
                         (enable ? "enabled" : "disabled"));
}

// Returns true while a config is loaded. Otherwise it switches the system off, which also drops
// listeners and hooks, and returns false so that the caller stops.
bool WinStreakManager::HasConfigOrTurnsOff() {
    if (winStreakConfig) return true;
    platform::Debug::LogError(std::string("[WinStreakManager] The win-streak configuration ") + ConfigPath +
                              " is missing: the win streak is off.");
    EnableSystem(false);
    return false;
}

// Loads the config once, resolves a strategy and only then starts listening, so a manager without
// a config subscribes to nothing. The listening_ and hooked_ flags keep a repeated call from
// registering again; a hook held twice could count one win as two.
void WinStreakManager::InitializeManager() {
    if (!winStreakConfig) winStreakConfig = WinStreakConfig::Load();
    if (!HasConfigOrTurnsOff()) return;
    RefreshStrategyForCurrentCycle();
    if (!listening_) {
        platform::Bus::Subscribe<CycleWindowUpdatedEvent>(this);
        FirebaseManager::OnRemoteConfigFetched.Add(this, &WinStreakManager::FetchStrategyFromRemoteConfig);
        listening_ = true;
    }
    if (!hooked_) {
        hooked_ = true;
        CommonHook::Home::RegisterOnHomeStart(CommonHook::Callback(this, &WinStreakManager::OnHomeStartPre),
                                              HomeStartPhase::Pre);
        // PrePopup and Post share one list: it runs at both.
        CommonHook::Home::RegisterOnHomeStart(
            CommonHook::Callback(this, &WinStreakManager::OnHomeStartPrePopup), HomeStartPhase::PrePopup);
        CommonHook::RegisterOnWin(CommonHook::Callback(this, &WinStreakManager::OnStreakGranted));
        CommonHook::RegisterOnLose(CommonHook::Callback(this, &WinStreakManager::OnStreakFailed));
        CommonHook::RegisterOnStartLevel(CommonHook::Callback(this, &WinStreakManager::OnGameStart));
        CommonHook::RegisterOnRetryLevel(CommonHook::Callback(this, &WinStreakManager::OnGameRetry));
        CommonHook::RegisterOnStartPlaying(CommonHook::Callback(this, &WinStreakManager::OnStartPlaying));
    }
}

// Undoes InitializeManager and can run when nothing was registered, since each half checks its own
// flag. The retry coroutine is stopped too, so no migration starts after the switch-off. The
// config and the current strategy stay for a later switch-on.
void WinStreakManager::DeinitializeManager() {
    if (listening_) {
        platform::Bus::Unsubscribe<CycleWindowUpdatedEvent>(this);
        FirebaseManager::OnRemoteConfigFetched.Remove(this, &WinStreakManager::FetchStrategyFromRemoteConfig);
        listening_ = false;
    }
    if (retryRoutine_) StopCoroutine(retryRoutine_);
    retryRoutine_ = {};
    // Each callback is built from the same object and method as at registration. A hook added to
    // InitializeManager needs its counterpart here, or it would go on calling a manager that is
    // switched off.
    if (hooked_) {
        hooked_ = false;
        CommonHook::Home::UnregisterOnHomeStart(
            CommonHook::Callback(this, &WinStreakManager::OnHomeStartPre));
        CommonHook::Home::UnregisterOnHomeStart(
            CommonHook::Callback(this, &WinStreakManager::OnHomeStartPrePopup));
        CommonHook::UnregisterOnWin(CommonHook::Callback(this, &WinStreakManager::OnStreakGranted));
        CommonHook::UnregisterOnLose(CommonHook::Callback(this, &WinStreakManager::OnStreakFailed));
        CommonHook::UnregisterOnStartLevel(CommonHook::Callback(this, &WinStreakManager::OnGameStart));
        CommonHook::UnregisterOnRetryLevel(CommonHook::Callback(this, &WinStreakManager::OnGameRetry));
        CommonHook::UnregisterOnStartPlaying(CommonHook::Callback(this, &WinStreakManager::OnStartPlaying));
    }
}

// A failed fetch changes neither the switch nor the strategy. A successful one either turns the
// system off or opens a new synchronization attempt and tries it at once.
void WinStreakManager::FetchStrategyFromRemoteConfig(bool success) {
    // Switched off, the manager no longer hears fetches; a direct call changes nothing either.
    if (!success || !enableSystem) return;
    // Switching off also takes this method off the fetch list, so a later fetch does not turn the
    // system back on through here.
    if (!CV_Data::GetBoolData(RemoteConfigKey)) {
        strategySynchronizationPending_ = false;
        EnableSystem(false);
        return;
    }
    if (!winStreakConfig) {
        strategySynchronizationPending_ = false;
        HasConfigOrTurnsOff();
        return;
    }
    // Each problem is logged once per fetch. The flags are cleared here and not on each attempt,
    // so the home starts and cycle updates that retry the same pending work do not repeat the
    // message.
    hasLoggedMissingPayloadForStrategySynchronization_ = false;
    hasLoggedUnavailableSnapshotForStrategySynchronization_ = false;
    hasLoggedMissingStrategyForStrategySynchronization_ = false;
    hasLoggedIncompatibleStrategySynchronization_ = false;
    strategySynchronizationPending_ = true;
    SynchronizeAndRefresh();
    // RefreshStrategyForCurrentCycle leaves currentStrategy as it was when it finds no table, so
    // the system goes off here only if none had been resolved earlier either.
    if (currentStrategy) {
        winStreakFeatureType_ = FeatureType::win_streak;
    } else {
        platform::Debug::LogError(
            "[WinStreakManager] No win-streak strategy could be resolved: the win streak is off.");
        EnableSystem(false);
    }
}

// The order matters: the migration may change the payload's strategyId, the refresh then reads
// that id, and the home buttons are re-checked last, against the new table. The refresh runs even
// when nothing was migrated.
void WinStreakManager::SynchronizeAndRefresh() {
    const bool migrated = TrySynchronizeStrategyWithRemoteConfig();
    RefreshStrategyForCurrentCycle();
    if (migrated) RefreshActiveHomeButtonAfterStrategyMigration();
}

// Gives a postponed synchronization another try on a home start; with nothing pending, the
// strategy is left alone.
void WinStreakManager::OnHomeStartPrePopup() {
    if (strategySynchronizationPending_) SynchronizeAndRefresh();
}

void WinStreakManager::React(const CycleWindowUpdatedEvent& message) {
    if (message.eventId != WinStreakService::EventId) return;
    // Cleared for every update of this event's cycle, because the strategy refresh below clears
    // the cache only when the strategy id changes, and a new cycle may keep the same id.
    ResetProgressionCacheOfButton();
    if (strategySynchronizationPending_)
        SynchronizeAndRefresh();
    else
        RefreshStrategyForCurrentCycle();
}

// Moves the saved payload to the strategy the running cycle calls for and returns true only when a
// migrated payload was saved. The pending flag is cleared when the ids already match or the move
// succeeds; every other exit leaves it set, so that a later trigger tries again. For example, a
// payload on id 1 with target 1 clears the flag and returns false, as there is nothing to move.
bool WinStreakManager::TrySynchronizeStrategyWithRemoteConfig() {
    WinStreakService::PayloadPtr payload = WinStreakService::FindPayLoad();
    if (!payload) {
        if (!hasLoggedMissingPayloadForStrategySynchronization_) {
            hasLoggedMissingPayloadForStrategySynchronization_ = true;
            // Informational: before the first join (a new install) there is no payload yet.
            platform::Debug::Log(
                "[WinStreakManager] Win Streak strategy synchronization is pending because the payload is "
                "unavailable.");
        }
        return false;
    }
    EventCycleManager* cycles = EventCycleManager::Instance();
    UserEventCycleSnapshot snapshot;
    // The target depends on the cycle's start, so a joined cycle that is active now is required.
    // The snapshot's fields are read only after TryGetJoinedSnapshot has succeeded, which the
    // order of the conditions ensures.
    if (!cycles || !cycles->TryGetJoinedSnapshot(WinStreakService::EventId, snapshot) || !snapshot.joined ||
        !snapshot.isActiveNow) {
        if (!hasLoggedUnavailableSnapshotForStrategySynchronization_) {
            hasLoggedUnavailableSnapshotForStrategySynchronization_ = true;
            // Informational: between cycles, or before the join, the comparison simply waits.
            platform::Debug::Log(
                "[WinStreakManager] Win Streak strategy synchronization is pending because the cycle "
                "snapshot is "
                "unavailable or inactive.");
        }
        return false;
    }
    // The choice uses the start of the cycle and not the present moment, so the passing of time
    // within one cycle does not change the target; the remote Halloween switch can.
    const int32_t targetId = WinStreakThemeService::ResolveStrategyId(
        snapshot.cycleStartLocal, CV_Data::GetBoolData(WinStreakThemeService::HalloweenRemoteKey));
    const int32_t sourceId = payload->strategyId;
    if (targetId == sourceId) {
        strategySynchronizationPending_ = false;
        return false;
    }
    // The table is not swapped under a popup that is on screen. The coroutine waits for it to
    // close and then starts again from the top, so the payload, the cycle and the target are all
    // looked up afresh.
    if (HasBlockingStrategyPresentation()) {
        SchedulePendingStrategySynchronizationRetry();
        return false;
    }
    // The payload's own id, not the fallback a query would use: a payload on an unknown
    // strategy has no claim state to carry over.
    const WinStreakStrategySO* source =
        winStreakConfig ? winStreakConfig->GetStrategyById(sourceId) : nullptr;
    const WinStreakStrategySO* target =
        winStreakConfig ? winStreakConfig->GetStrategyById(targetId) : nullptr;
    if (!source || !target) {
        if (!hasLoggedMissingStrategyForStrategySynchronization_) {
            hasLoggedMissingStrategyForStrategySynchronization_ = true;
            platform::Debug::LogError(
                "[WinStreakManager] Win Streak strategy synchronization is pending because the source or "
                "target "
                "strategy is unavailable " +
                platform::Format("(source={0}, target={1}).", sourceId, targetId));
        }
        return false;
    }
    // On a copy: a failed move leaves the saved payload as it was.
    auto copy = std::make_shared<WinStreakPayLoad>(payload->Clone());
    // Has to come before TryMigrate: it works with the source table, and after the move the copy
    // belongs to the target.
    WinStreakService::SyncNonReclaimableRewardSnapshot(source, copy.get());
    if (WinStreakStrategyStateMigration::TryMigrate(source, target, copy.get())) {
        WinStreakService::SavePayLoad(copy);
        strategySynchronizationPending_ = false;
        platform::Debug::Log(
            platform::Format("[WinStreakManager] Synchronized Win Streak strategy from {0} ", sourceId) +
            platform::Format("to {0} after Remote Config fetch.", targetId));
        return true;
    }
    if (!hasLoggedIncompatibleStrategySynchronization_) {
        hasLoggedIncompatibleStrategySynchronization_ = true;
        platform::Debug::LogError(
            platform::Format("[WinStreakManager] Cannot migrate Win Streak strategy from {0} ", sourceId) +
            platform::Format("to {0}; the strategies are incompatible.", targetId));
    }
    return false;
}

namespace {

// The first frame of the type that is active in the hierarchy.
template <class T>
bool HasVisibleFrame() {
    return platform::FindObjectOfType<T>() != nullptr;
}

// A frame active in the hierarchy under one of the names (the frame manager names a popup it
// opens by name after that name).
bool HasVisibleFrameNamed(std::initializer_list<const char*> names) {
    for (FrameBase* frame : platform::FindObjectsOfType<FrameBase>()) {
        const std::string& name = frame->gameObject().name();
        for (const char* wanted : names)
            if (name == wanted) return true;
    }
    return false;
}

}  // namespace

// The win-streak popups are matched by object name, each in its plain and its Halloween form, and
// the purchase popup by type. A new popup that must not have the strategy change under it has to
// be added to this list.
bool WinStreakManager::HasBlockingStrategyPresentation() {
    return HasVisibleFrameNamed({WinStreakPopupNames::Board, WinStreakPopupNames::BoardHalloween,
                                 WinStreakPopupNames::Unlock, WinStreakPopupNames::UnlockHalloween,
                                 WinStreakPopupNames::Tutorial, WinStreakPopupNames::TutorialHalloween}) ||
           HasVisibleFrame<PurchaseSuccessPopup>();
}

void WinStreakManager::SchedulePendingStrategySynchronizationRetry() {
    // One waiting coroutine serves every caller that finds the screen blocked; a second would only
    // repeat the same wait.
    if (retryRoutine_.IsRunning() || !enableSystem) return;
    retryRoutine_ = StartCoroutine(PendingStrategySynchronizationRetry());
}

// One frame at a time while a presentation blocks; stopped when the system switches off (and
// with the manager).
platform::Routine WinStreakManager::PendingStrategySynchronizationRetry() {
    while (HasBlockingStrategyPresentation()) co_await platform::WaitForNextFrame{};
    // The handle is cleared before the synchronization, which may find the screen blocked again
    // and schedule a new wait; that request would be refused while this handle still counted as
    // running. The flags are then read again, because another trigger may have finished the work
    // during the wait.
    retryRoutine_ = {};
    if (strategySynchronizationPending_ && enableSystem) SynchronizeAndRefresh();
}

void WinStreakManager::RefreshActiveHomeButtonAfterStrategyMigration() {
    // Only a home screen that is up (found among the active objects) re-checks its buttons.
    if (HomeFrame* frame = platform::FindObjectOfType<HomeFrame>()) CheckShowButtonWinStreak(*frame);
}

void WinStreakManager::ResetProgressionCacheOfButton() {
    // The cache is the buttons' shared one: forgotten even while no button is registered (the
    // home screen not up), so the next visit does not animate from another table's values.
    WinStreakHomeBtn::ResetProgressionCache();
}

// Points currentStrategy at the table of the saved payload, or at id 1 while there is no payload.
// An id with no table is logged and also gives id 1; if that one is missing too, the earlier
// strategy stays. The payload keeps its own id throughout.
void WinStreakManager::RefreshStrategyForCurrentCycle() {
    if (!winStreakConfig) return;
    WinStreakService::PayloadPtr payload = WinStreakService::FindPayLoad();
    const int32_t wanted = payload ? payload->strategyId : 1;
    const WinStreakStrategySO* strategy = winStreakConfig->GetStrategyById(wanted);
    if (!strategy) {
        platform::Debug::LogError(
            platform::Format("[WinStreakManager] Strategy with ID {0} not found, ", wanted) +
            platform::Format("falling back to id {0}.", 1));
        strategy = winStreakConfig->GetStrategyById(1);
    }
    if (!strategy) return;
    const WinStreakStrategySO* previous = currentStrategy;
    currentStrategy = strategy;
    // The button's cached progression belongs to the table it was computed on.
    if (previous && previous->Id() != strategy->Id()) ResetProgressionCacheOfButton();
}

// Judges a payload by its own strategyId, so a payload passed in by a caller is read with its own
// table even when currentStrategy is another. No payload gives currentStrategy. An unknown id
// tries id 1 and then currentStrategy, so the result is null only when currentStrategy is null as
// well.
const WinStreakStrategySO* WinStreakManager::GetStrategyFor(const WinStreakPayLoad* payload) const {
    if (!payload || !winStreakConfig) return currentStrategy;
    if (const WinStreakStrategySO* strategy = winStreakConfig->GetStrategyById(payload->strategyId))
        return strategy;
    platform::Debug::LogError(
        platform::Format("[WinStreakManager] Strategy id {0} from payload not found, ", payload->strategyId) +
        platform::Format("falling back to id {0}.", 1));
    const WinStreakStrategySO* normal = winStreakConfig->GetStrategyById(1);
    return normal ? normal : currentStrategy;
}

int32_t WinStreakManager::GetMilestoneCountFor(const WinStreakPayLoad* payload) const {
    const WinStreakStrategySO* strategy = GetStrategyFor(payload);
    return strategy ? strategy->MilestoneCount() : 0;
}

// The start level itself counts: with levelStartEnableWinStreak at 20, level 19 gives false and
// level 20 gives true. Without a player record the answer is false.
bool WinStreakManager::IsWinStreakAvailable() const {
    const GameData* record = GameData::Instance();
    return enableSystem && record && record->level >= levelStartEnableWinStreak;
}

// Looked up in the payload on each call and not cached here, so it follows every save; 0 while
// there is no payload.
int32_t WinStreakManager::StreakLevel() const {
    WinStreakService::PayloadPtr payload = WinStreakService::FindPayLoad();
    return payload ? payload->currentStreak : 0;
}

// This class writes previousStreak in SyncStreakLevel and ApplyLose but not on a win, so after a
// win the previous and current progressions can differ.
int32_t WinStreakManager::PrevStreakLevel() const {
    WinStreakService::PayloadPtr payload = WinStreakService::FindPayLoad();
    return payload ? payload->previousStreak : 0;
}

// "At least" and not "equal", so a streak above the present table's maximum still counts as full.
bool WinStreakManager::IsAtMaxStreak() const {
    return currentStrategy && StreakLevel() >= currentStrategy->MaxStreak();
}

// Goes by the payload's id and not by the remote switch, so flipping the switch does not change
// the theme until the payload itself is on the Halloween strategy.
bool WinStreakManager::IsHalloweenTheme() const {
    WinStreakService::PayloadPtr payload = WinStreakService::FindPayLoad();
    return payload && payload->strategyId == WinStreakThemeService::HalloweenStrategyId;
}

float WinStreakManager::CurrentProgression() const {
    return currentStrategy ? currentStrategy->GetProgressPercent(StreakLevel()) : 0.f;
}

float WinStreakManager::PreviousProgression() const {
    return currentStrategy ? currentStrategy->GetProgressPercent(PrevStreakLevel()) : 0.f;
}

// Without a payload argument the saved one is used. A missing strategy or an index out of range
// gives the shared empty milestone, so callers test rewards.empty() instead of a null. The result
// is a reference, so a caller about to change claims takes a copy first, as ClaimMilestone does.
const WSMilestone& WinStreakManager::GetEffectiveMilestone(int32_t index,
                                                           const WinStreakPayLoad* usedPayload) const {
    WinStreakService::PayloadPtr saved;
    if (!usedPayload) {
        saved = WinStreakService::FindPayLoad();
        usedPayload = saved.get();
    }
    const WinStreakStrategySO* strategy = GetStrategyFor(usedPayload);
    if (!strategy || index < 0 || index >= strategy->MilestoneCount()) return WinStreakStrategySO::Empty();
    return strategy->GetEffectiveMilestone(index, usedPayload);
}

bool WinStreakManager::IsMilestoneClaimed(int32_t index, const WinStreakPayLoad* usedPayload) const {
    const WSMilestone& milestone = GetEffectiveMilestone(index, usedPayload);
    // Needed because all_of over an empty list is true: without this line a milestone with no
    // rewards, or a bad index, would count as claimed.
    if (milestone.rewards.empty()) return false;
    return std::all_of(milestone.rewards.begin(), milestone.rewards.end(),
                       [&](const WSReward& r) { return WinStreakService::IsClaimed(r, usedPayload); });
}

// Every reward has to be claimable: with two rewards of which one is not, the milestone is
// unavailable. A milestone that is already claimed in full is unavailable too.
bool WinStreakManager::IsMileStoneAvailable(int32_t index, const WinStreakPayLoad* usedPayload) const {
    const WinStreakStrategySO* strategy = GetStrategyFor(usedPayload);
    if (!strategy || index < 0 || index >= strategy->MilestoneCount()) return false;
    const WSMilestone& milestone = GetEffectiveMilestone(index, usedPayload);
    if (milestone.rewards.empty() || IsMilestoneClaimed(index, usedPayload)) return false;
    return std::all_of(milestone.rewards.begin(), milestone.rewards.end(),
                       [&](const WSReward& r) { return WinStreakService::IsClaimable(r, usedPayload); });
}

// Finds a milestone that still has unclaimed rewards and is either available or already reached by
// the streak. The second test covers a milestone that was reached but not yet marked: with a
// requirement of 5 and a current streak of 6, it counts before MarkMilestoneClaimable has run. The
// payload is fetched once, so the whole loop judges the same one.
bool WinStreakManager::HasRewardToClaim(const WinStreakPayLoad* usedPayload) const {
    WinStreakService::PayloadPtr saved;
    if (!usedPayload) {
        saved = WinStreakService::GetPayLoad();
        usedPayload = saved.get();
    }
    const WinStreakStrategySO* strategy = GetStrategyFor(usedPayload);
    if (!strategy) return false;
    for (int32_t i = 0; i < strategy->MilestoneCount(); ++i) {
        const WSMilestone& milestone = GetEffectiveMilestone(i, usedPayload);
        if (milestone.rewards.empty() || IsMilestoneClaimed(i, usedPayload)) continue;
        if (IsMileStoneAvailable(i, usedPayload) ||
            usedPayload->currentStreak >= strategy->GetBaseMilestone(i).streakRequired)
            return true;
    }
    return false;
}

// A milestone that is available counts as finished just as a claimed one does, so true does not
// mean that all rewards were collected. Milestones without rewards are skipped, and with no
// strategy the answer is true.
bool WinStreakManager::IsFinishedAllMilestones() const {
    if (!currentStrategy) return true;
    for (int32_t i = 0; i < currentStrategy->MilestoneCount(); ++i) {
        if (GetEffectiveMilestone(i, nullptr).rewards.empty()) continue;
        if (!IsMileStoneAvailable(i, nullptr) && !IsMilestoneClaimed(i, nullptr)) return false;
    }
    return true;
}

namespace {

// Gives the first milestone whose requirement is above the streak, which takes the requirements to
// be in rising order. With requirements 3, 6 and 10 and a maximum of 10, streak 0 gives index 0,
// streak 3 gives 1 and streak 7 gives 2. Streak 10 gives 3, one past the last index, so callers
// must not use the result as an index unchecked. A streak above the maximum gives 0.
int32_t MilestoneIndexFor(const WinStreakStrategySO& strategy, int32_t streak) {
    for (int32_t i = 0; i < strategy.MilestoneCount(); ++i)
        if (strategy.GetBaseMilestone(i).streakRequired > streak) return i;
    return streak == strategy.MaxStreak() ? strategy.MilestoneCount() : 0;
}

}  // namespace

int32_t WinStreakManager::GetCurrentMilestoneIndex() const {
    if (!currentStrategy) {
        platform::Debug::LogError(
            "[WinStreakManager] GetCurrentMilestoneIndex: currentStrategy is null! Firebase may not have "
            "fetched remote "
            "config yet.");
        return 0;
    }
    return MilestoneIndexFor(*currentStrategy, StreakLevel());
}

int32_t WinStreakManager::GetPreviousMilestoneIndex() const {
    return currentStrategy ? MilestoneIndexFor(*currentStrategy, PrevStreakLevel()) : 0;
}

int32_t WinStreakManager::GetCheckpointStreakOnLoss() const {
    return currentStrategy ? currentStrategy->GetCheckpointStreak(StreakLevel()) : 0;
}

// Returns true when the player has no running cycle: the feature is off, there is no joined
// snapshot, or the cycle is not active now. False means that the cycle is running. MayWrite
// depends on this sense and negates the result.
bool WinStreakManager::IsInEventTime() {
    if (!EventService::IsWinStreakEnabled()) {
        platform::Debug::LogWarning("[WinStreakRollbackDiag][Manager] Cycle check: feature is disabled.");
        return true;
    }
    EventCycleManager* cycles = EventCycleManager::Instance();
    UserEventCycleSnapshot snapshot;
    if (!cycles || !cycles->TryGetJoinedSnapshot(WinStreakService::EventId, snapshot)) {
        platform::Debug::LogWarning(
            "[WinStreakRollbackDiag][Manager] Cycle check: joined snapshot is unavailable.");
        return true;
    }
    platform::Debug::Log(platform::Format("[WinStreakRollbackDiag][Manager] Cycle check. active={0}; ",
                                          Bool(snapshot.isActiveNow)) +
                         platform::Format("finished={0}; start={1}; ", Bool(snapshot.isFinishedByTime),
                                          snapshot.cycleStartLocal.ToString("O")) +
                         platform::Format("end={0}; remaining={1}; ", snapshot.cycleEndLocal.ToString("O"),
                                          snapshot.remainingTime.ToString()) +
                         platform::Format("localNow={0}", platform::DateTime::Now().ToString("O")));
    return !snapshot.isActiveNow;
}

// The gate that SetStreak, ApplyWin, ApplyLose and SyncStreakLevel pass before they change the
// payload. The cycle test stands first, so ValidateAndTouchLoginTime is not called without a
// running cycle.
bool WinStreakManager::MayWrite() {
    return !IsInEventTime() && WinStreakService::ValidateAndTouchLoginTime(nullptr, true);
}

void WinStreakManager::SetStreak(int32_t value, bool notify) {
    if (!MayWrite()) return;
    WriteStreak(value, notify);
}

// Does not check MayWrite itself, so the caller must have done so; ApplyWin uses it directly to
// avoid passing the gate twice.
void WinStreakManager::WriteStreak(int32_t value, bool notify) {
    if (!currentStrategy) return;
    WinStreakService::PayloadPtr payload = WinStreakService::GetPayLoad();
    // Keeps the saved streak between 0 and the table's maximum: with a maximum of 10, a value of
    // 12 is stored as 10 and -1 as 0. The save comes before the notice, so a listener that reads
    // StreakLevel gets the new value.
    payload->currentStreak = std::clamp(value, 0, currentStrategy->MaxStreak());
    WinStreakService::SavePayLoad(payload);
    if (notify) OnStreakLevelChanged.Invoke(payload->currentStreak);
}

void WinStreakManager::ApplyWin(int32_t streakDelta) {
    // A delta of zero or less is no win and is dropped before the gate is even asked.
    if (streakDelta < 1 || !MayWrite()) return;
    const int32_t before = StreakLevel();
    // A diagnostic trail of every counted win, at the information level: a counted win is no fault.
    platform::Debug::Log(
        platform::Format("[WinStreakRollbackDiag][Manager] ApplyWin accepted. delta={0}; streakBefore={1}; ",
                         streakDelta, before) +
        platform::Format("localNow={0}", platform::DateTime::Now().ToString("O")));
    state_ = WinStreakState::Win;
    WriteStreak(before + streakDelta, true);
    // Read back and not added up, because the clamp may have cut it: from 9 with a delta of 3 and
    // a maximum of 10, this is 10 and not 12. The analytics stage and the listeners below get that
    // saved value.
    const int32_t after = StreakLevel();
    // The stage is set before PushFeatureStage, so that the push finds the new streak in the
    // feature data.
    if (FeatureData* feature = Metricove::Data().GetFeatureData(WinStreakFeatureType()))
        feature->Stage = after;
    WinStreakService::MarkSessionCompleted();
    Metricove::PushFeatureStage(WinStreakFeatureType());
    OnStreakApplied.Invoke(before, after, WinStreakState::Win);
}

// Drops the streak to its checkpoint, or to the given target when the pointer is not null. With a
// current streak of 7, a previous one of 4 and a checkpoint of 5, the payload ends with previous 7
// and current 5. At the maximum, say 10 of 10, the streak stays, yet the session is still
// completed and OnStreakApplied reports a loss from 10 to 10.
void WinStreakManager::ApplyLose(const int32_t* overrideTargetStreak) {
    if (!MayWrite()) return;
    isRetry_ = false;
    state_ = WinStreakState::Lose;
    WinStreakService::PayloadPtr payload = WinStreakService::GetPayLoad();
    const int32_t before = payload->currentStreak;
    // Worked out before currentStreak is lowered, since GetCheckpointStreakOnLoss reads the streak
    // as it stands now.
    const int32_t target = overrideTargetStreak ? *overrideTargetStreak : GetCheckpointStreakOnLoss();
    // The larger value is kept so that repeated losses do not hide the peak: after a fall from 7
    // to 5, another loss at 5 leaves 7 here until SyncStreakLevel runs.
    payload->previousStreak = std::max(payload->previousStreak, before);
    // A completed streak is never lost. The peak and the fallen streak are saved together.
    const bool falls = currentStrategy && before != currentStrategy->MaxStreak();
    if (falls) payload->currentStreak = std::clamp(target, 0, currentStrategy->MaxStreak());
    WinStreakService::SavePayLoad(payload);
    if (falls) OnStreakLevelChanged.Invoke(payload->currentStreak);
    WinStreakService::MarkSessionCompleted();
    OnStreakApplied.Invoke(before, StreakLevel(), WinStreakState::Lose);
}

// Makes the previous streak equal to the current one, after which both progressions read the same.
// The old value is overwritten, so it should run only once nothing needs the difference any more.
void WinStreakManager::SyncStreakLevel() {
    if (!MayWrite()) return;
    WinStreakService::PayloadPtr payload = WinStreakService::GetPayLoad();
    payload->previousStreak = payload->currentStreak;
    WinStreakService::SavePayLoad(payload);
}

// Marks every reward of the milestone as claimed. OnMilestoneClaimed fires only when no payload
// was passed in; a caller that supplies its own has to tell the listeners itself if they need to
// know.
void WinStreakManager::ClaimMilestone(const WSMilestone& milestone, WinStreakPayLoad* usedPayload) {
    if (milestone.rewards.empty()) return;
    for (const WSReward& reward : milestone.rewards) WinStreakService::MarkClaimReward(reward, usedPayload);
    if (!usedPayload) OnMilestoneClaimed.Invoke();
}

void WinStreakManager::ClaimMilestone(int32_t index, WinStreakPayLoad* usedPayload) {
    // A copy: claiming may re-resolve the table the reference points into.
    const WSMilestone milestone = GetEffectiveMilestone(index, usedPayload);
    ClaimMilestone(milestone, usedPayload);
}

void WinStreakManager::MarkMilestoneClaimable(int32_t index) {
    const WSMilestone milestone = GetEffectiveMilestone(index, nullptr);
    // An index out of range also ends here, as it yields the empty milestone, so the flag below is
    // raised only for a milestone that has rewards.
    if (milestone.rewards.empty()) return;
    for (const WSReward& reward : milestone.rewards) WinStreakService::MarkClaimableReward(reward);
    hasUnlockedMilestoneThisHomeVisit_ = true;
}

void WinStreakManager::ForceUpdateUI() {
    if (WinStreakHomeBtn* button = winStreakHomeBtn.Get()) button->CheckShowButton();
}

// Clears what the manager remembers outside the payload: the last result, the retry mark and the
// first-popup flag. The old values are logged before they are lost, and the button is reconciled
// last, when the manager's state is already reset. The payload is not touched.
void WinStreakManager::ReconcileRuntimeAfterRollback() {
    WinStreakHomeBtn* button = winStreakHomeBtn.Get();
    platform::Debug::Log(
        std::string("[WinStreakRollbackDiag][Manager] ReconcileRuntimeAfterRollback. button=") +
        (button ? button->gameObject().name() : std::string("<null>")) + "; " +
        platform::Format("stateBefore={0}; retryBefore={1}; firstPopupBefore={2}", StateName(state_),
                         Bool(isRetry_), Bool(isShowFirstTimePopupFlag_)));
    state_ = WinStreakState::None;
    isRetry_ = false;
    isShowFirstTimePopupFlag_ = false;
    if (button) button->ReconcileRuntimeAfterRollback();
}

// Levels count for the streak once the player has joined the event; before that (below the start
// level, or with the feature off) a level is none of the streak's business.
bool WinStreakManager::IsCounting() {
    return EventService::HasJoined(WinStreakService::EventId);
}

// One won level is one step of the streak. Nightmare levels are left out here and in the loss,
// retry and play-start hooks, so they neither raise nor break it.
void WinStreakManager::OnStreakGranted() {
    if (TempData::IsNightmareLevel || !IsCounting()) return;
    ApplyWin(1);
}

// Passes no target, so the streak falls to its checkpoint and not straight to 0, unless the
// checkpoint is 0.
void WinStreakManager::OnStreakFailed() {
    if (TempData::IsNightmareLevel || !IsCounting()) return;
    ApplyLose();
}

// Sets only a runtime mark and leaves the payload alone, so it does not ask whether the player has
// joined; a counted loss clears the mark again.
void WinStreakManager::OnGameRetry() {
    if (TempData::IsNightmareLevel) return;
    isRetry_ = true;
}

// Starts the session that ApplyWin and ApplyLose later mark as completed. It makes the same checks
// as the result hooks, so a level that they would skip starts no session.
void WinStreakManager::OnStartPlaying() {
    if (TempData::IsNightmareLevel || !IsCounting()) return;
    WinStreakService::StartNewSession();
}
