#pragma once
// The win-streak event's run-time owner: counts won levels into the streak of the saved payload,
// drops it to the highest checkpoint reached on a loss (a completed streak at the maximum is
// kept), resolves the strategy (milestone table) of the cycle and answers the milestone
// questions of the board, the home button, the home-flow steps and the reward claiming. It keeps
// no saved state of its own: the streak and the ledger live in the payload (WinStreakService).
//
// One instance for the run, made at boot with its switch on; the remote switch
// "win_streak_option" decides at each fetch (off is final for the run), and a missing
// configuration switches it off. Main thread only.
//
// After a fetch the saved payload's strategy is compared with the theme of the joined cycle
// (normal or Halloween) and, when they differ, the claim state moves to the cycle's strategy on a
// copy of the payload that is saved only when the move succeeds. The comparison stays pending
// while the payload, the cycle or a strategy is missing, while a win-streak or purchase-success
// popup is visible (one retry routine waits for it to close), and when the two tables differ; it
// is repeated at the home-start phases and on a window change of the cycle.
#include <cstdint>

#include "analytics/FeatureData.h"
#include "events/EventBusMessages.h"
#include "events/streaks/win_streak/WinStreakConfig.h"
#include "framework/bases/CV_Singleton.h"
#include "platform/bus/Bus.h"
#include "platform/bus/Event.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

class WinStreakHomeBtn;
struct WinStreakPayLoad;

enum class WinStreakState : int32_t { None = 0, Win = 1, Lose = 2 };

class WinStreakManager : public CV_Singleton<WinStreakManager>,
                         public platform::IListener<CycleWindowUpdatedEvent> {
  public:
    static constexpr const char* ConfigPath = WinStreakConfig::ConfigPath;
    static constexpr const char* RemoteConfigKey = "win_streak_option";
    // The manager when one was made, without making one (steps, hooks and the rollback handling
    // ask it; none answers nothing).
    static WinStreakManager* Existing() { return Exists() ? Instance() : nullptr; }

    // The player level from which the win streak is available.
    int32_t levelStartEnableWinStreak = 25;
    // The feature's switch: on at creation starts it; the remote switch and a missing
    // configuration turn it off.
    bool enableSystem = false;
    // The loaded configuration (none until loaded) and the strategy in use.
    WinStreakConfig* winStreakConfig = nullptr;
    const WinStreakStrategySO* currentStrategy = nullptr;
    // The home button that registered itself last, or none.
    platform::Ref<WinStreakHomeBtn> winStreakHomeBtn;

    // Raised with the stored streak after every notifying change.
    platform::Event<int32_t> OnStreakLevelChanged;
    // Raised after a milestone of the saved payload was claimed.
    platform::Event<> OnMilestoneClaimed;
    // Raised by every accepted win or loss: the streak before, after, and the outcome.
    static inline platform::Event<int32_t, int32_t, WinStreakState> OnStreakApplied;

    void Awake() override;
    void OnDestroy() override;

    // Starts or stops the feature; the same value again does nothing.
    void EnableSystem(bool enable);
    bool IsEnabledSystem() const { return enableSystem; }

    // ---- queries ----
    WinStreakState State() const { return state_; }
    bool IsRetry() const { return isRetry_; }
    void ResetRetryFlag() { isRetry_ = false; }
    bool IsShowFirstTimePopupFlag() const { return isShowFirstTimePopupFlag_; }
    void RaiseShowFirstTimePopupFlag() { isShowFirstTimePopupFlag_ = true; }
    void ConsumeShowFirstTimePopupFlag() { isShowFirstTimePopupFlag_ = false; }
    bool HasUnlockedMilestoneThisHomeVisit() const { return hasUnlockedMilestoneThisHomeVisit_; }
    // The analytics feature of the win streak (set again after every successful fetch).
    static FeatureType WinStreakFeatureType() { return winStreakFeatureType_; }
    int32_t LevelStartEnableWinStreak() const { return levelStartEnableWinStreak; }

    bool IsWinStreakAvailable() const;
    int32_t StreakLevel() const;
    int32_t PrevStreakLevel() const;
    const WinStreakStrategySO* CurrentStrategy() const { return currentStrategy; }
    int32_t CurrentStrategyId() const { return currentStrategy ? currentStrategy->Id() : 0; }
    int32_t ActiveMilestoneCount() const { return currentStrategy ? currentStrategy->MilestoneCount() : 0; }
    bool IsAtMaxStreak() const;
    bool IsHalloweenTheme() const;
    float CurrentProgression() const;
    float PreviousProgression() const;
    const WinStreakStrategySO* GetStrategyFor(const WinStreakPayLoad* payload) const;
    int32_t GetMilestoneCountFor(const WinStreakPayLoad* payload) const;
    const WSMilestone& GetEffectiveMilestone(int32_t index, const WinStreakPayLoad* usedPayload) const;
    const WSMilestone& GetMilestone(int32_t index) const { return GetEffectiveMilestone(index, nullptr); }
    bool IsMileStoneAvailable(int32_t index, const WinStreakPayLoad* usedPayload) const;
    bool IsMilestoneClaimed(int32_t index, const WinStreakPayLoad* usedPayload) const;
    bool HasRewardToClaim(const WinStreakPayLoad* usedPayload) const;
    bool IsFinishedAllMilestones() const;
    int32_t GetCurrentMilestoneIndex() const;
    int32_t GetPreviousMilestoneIndex() const;
    // The streak a loss falls back to.
    int32_t GetCheckpointStreakOnLoss() const;
    // True when the streak must not change: the feature is off, not joined or its cycle not active.
    static bool IsInEventTime();

    // ---- commands ----
    void SetStreakLevel(int32_t value) { SetStreak(value, true); }
    void SetStreakLevelNoNotify(int32_t value) { SetStreak(value, false); }
    void ApplyWin(int32_t streakDelta);
    void ApplyLose(const int32_t* overrideTargetStreak = nullptr);
    void SyncStreakLevel();
    void ClaimMilestone(const WSMilestone& milestone, WinStreakPayLoad* usedPayload);
    void ClaimMilestone(int32_t index, WinStreakPayLoad* usedPayload);
    void MarkMilestoneClaimable(int32_t index);
    void ForceUpdateUI();
    void ReconcileRuntimeAfterRollback();

    // ---- hooks ----
    void OnStreakGranted();
    void OnStreakFailed();
    void OnGameStart() { state_ = WinStreakState::None; }
    void OnGameRetry();
    void OnStartPlaying();
    void OnHomeStartPre() { hasUnlockedMilestoneThisHomeVisit_ = false; }
    // The home-start phases PrePopup and Post: the strategy comparison, while pending.
    void OnHomeStartPrePopup();
    void FetchStrategyFromRemoteConfig(bool success);
    // A window change of the win-streak cycle (other ids are ignored).
    void React(const CycleWindowUpdatedEvent& message) override;
    // Resolves the strategy of the saved payload (1 without one, 1 again for an unknown id).
    void RefreshStrategyForCurrentCycle();

    // ---- strategy synchronization ----
    // Moves the saved payload to the strategy of the joined cycle's theme; true when it migrated.
    bool TrySynchronizeStrategyWithRemoteConfig();
    // A win-streak board, unlock or tutorial popup (either theme) or a purchase-success popup is
    // visible: the payload must not change under it.
    static bool HasBlockingStrategyPresentation();
    bool IsStrategySynchronizationPending() const { return strategySynchronizationPending_; }
    bool IsStrategySynchronizationRetryRunning() const { return retryRoutine_.IsRunning(); }
    // Asks the home screen, when it is up, to re-check the win-streak buttons.
    static void RefreshActiveHomeButtonAfterStrategyMigration();

  private:
    static bool IsCounting();
    // Without its configuration the win streak switches itself off, with an error.
    bool HasConfigOrTurnsOff();
    void InitializeManager();
    void DeinitializeManager();
    void SetStreak(int32_t value, bool notify);
    // The streak write itself, once the lock and the clock check have passed.
    void WriteStreak(int32_t value, bool notify);
    // The lock and the clock check every writer passes first; true when the write may go on.
    static bool MayWrite();
    // Synchronizes, resolves the strategy and refreshes the home button after a migration.
    void SynchronizeAndRefresh();
    void SchedulePendingStrategySynchronizationRetry();
    platform::Routine PendingStrategySynchronizationRetry();
    void ResetProgressionCacheOfButton();

    static inline FeatureType winStreakFeatureType_ = FeatureType::win_streak;

    WinStreakState state_ = WinStreakState::None;
    bool isRetry_ = false;
    bool isShowFirstTimePopupFlag_ = false;
    bool hasUnlockedMilestoneThisHomeVisit_ = false;
    bool strategySynchronizationPending_ = false;
    platform::RoutineHandle retryRoutine_;
    bool hasLoggedMissingPayloadForStrategySynchronization_ = false;
    bool hasLoggedUnavailableSnapshotForStrategySynchronization_ = false;
    bool hasLoggedMissingStrategyForStrategySynchronization_ = false;
    bool hasLoggedIncompatibleStrategySynchronization_ = false;
    bool hooked_ = false;
    bool listening_ = false;
};
