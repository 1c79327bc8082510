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
#include <cstdint>

#include "events/streaks/win_streak/WinStreakConfig.h"
#include "framework/bases/CV_Singleton.h"
#include "platform/bus/Event.h"
#include "platform/engine/Object.h"

class WinStreakHomeBtn;
struct WinStreakPayLoad;

enum class WinStreakState : int32_t { None = 0, Win = 1, Lose = 2 };

class WinStreakManager : public CV_Singleton<WinStreakManager> {
  public:
    static constexpr const char* ConfigPath = WinStreakConfig::ConfigPath;
    static constexpr const char* RemoteConfigKey = "win_streak_option";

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
    static constexpr int32_t WinStreakFeatureType = 11;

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
    void FetchStrategyFromRemoteConfig(bool success);
    // Resolves the strategy of the saved payload (1 without one, 1 again for an unknown id).
    void RefreshStrategyForCurrentCycle();

  private:
    static bool IsCounting();
    // Without its configuration the win streak switches itself off, with an error.
    bool HasConfigOrTurnsOff();
    void InitializeManager();
    void DeinitializeManager();
    void SetStreak(int32_t value, bool notify);

    WinStreakState state_ = WinStreakState::None;
    bool isRetry_ = false;
    bool isShowFirstTimePopupFlag_ = false;
    bool hasUnlockedMilestoneThisHomeVisit_ = false;
    bool hooked_ = false;
    bool listening_ = false;
};
