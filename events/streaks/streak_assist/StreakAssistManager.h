#pragma once
// Streak assist: consecutive wins earn free boosters at the start of the next level, and before a
// level the Play button can put the pre-level popup (the level's difficulty and the streak
// progress) in front of it.
//
// Every won level raises the streak level kept in the player record by one, up to the strategy's
// threshold, once the player has seen the introduction and reached the start level; any lost
// level (outside the Nightmare event) drops it to 0. The step reached by the streak level names
// the boosters applied when the next level starts.
//
// One manager for the run, placed at boot with its switch on (asking for it elsewhere creates one
// switched off). The remote values choose: "streak_assist_option" the strategy (0, an unknown id
// or an option other than 1 and 2 switch it off for the run) and "streak_assist_level_start" the
// start level (the pre-level popup opens from three levels before). Main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analytics/FeatureData.h"
#include "events/streaks/streak_assist/StreakAssistConfig.h"
#include "framework/bases/CV_Singleton.h"
#include "platform/engine/Routine.h"

class StreakAssistManager : public CV_Singleton<StreakAssistManager> {
  public:
    static constexpr const char* LevelStartEnableStreakAssistKey = "streak_assist_level_start";
    static constexpr const char* RemoteConfigKey = "streak_assist_option";
    static constexpr int32_t DefaultLevelStartEnableStreakAssist = 30;
    // The pre-level popup opens this many levels before streak assist starts.
    static constexpr int32_t PreLevelLead = 3;

    static bool HasInstance() { return Exists(); }
    // Kept across scene loads: the Play road starts at home and the bonus runs in the level. With
    // its switch on it starts at once.
    void Awake() override;
    void OnDestroy() override;

    // The system switch: on at creation starts the manager; the remote option and a missing
    // configuration or strategy turn it off.
    bool enableSystem = false;
    // The loaded configuration, or none.
    StreakAssistConfig* streakAssistConfig = nullptr;
    // The player level from which streak assist works.
    int32_t levelStartEnableStreakAssist = DefaultLevelStartEnableStreakAssist;
    // The player level from which the Play button opens the pre-level popup.
    int32_t levelStartShowPreLevel = 10;
    // The icon shown without a step.
    std::string emptyBoosterStreakResourcePath = "StreakAssist/booster_streak_empty";
    // The analytics feature of the strategy in use (option 1 or 2).
    FeatureType streakAssistFeatureType = FeatureType::streak_assist_1;

    bool IsSystemEnabled() const { return enableSystem; }
    // Starts or stops the manager; the same value again does nothing.
    void EnableSystem(bool enable);

    // The strategy in use, or none.
    const std::optional<StreakAssistStrategySO>& CurrentStrategy() const { return currentStrategy_; }
    // Puts a strategy in use directly (tests, the developer tools) and recomputes the bonus; ids 1
    // and 2 also choose the analytics feature.
    void SetStrategy(std::optional<StreakAssistStrategySO> strategy);

    FeatureType GetFeatureType() const { return streakAssistFeatureType; }
    int32_t LevelStartEnableStreakAssist() const { return levelStartEnableStreakAssist; }
    int32_t LevelStartShowPreLevel() const { return levelStartShowPreLevel; }

    // The system is on and the player's level has reached levelStartEnableStreakAssist.
    bool IsStreakAssistAvailable() const;
    // The system is on and the player's level has reached levelStartShowPreLevel.
    bool IsStartShowPreLevel() const;

    // Pushes the pre-level popup when the system is on and the player's level has reached
    // levelStartShowPreLevel; otherwise changes the scene to "Gameplay" with the transition shown.
    void RunStreakAssistFlow();

    // The id of the current strategy; 0 without one.
    int CurrentStrategyId() const { return currentStrategy_ ? currentStrategy_->id : 0; }
    // The streak level kept in the player record (0 without a record).
    int32_t StreakLevel() const;
    // Stores the streak level in the player record (saved) and recomputes the bonus.
    void SetStreakLevel(int32_t value);
    // The current strategy's threshold; 0 without one.
    int32_t StreakThreshold() const { return currentStrategy_ ? currentStrategy_->streakThreshold : 0; }
    // StreakLevel / StreakThreshold; 0 without a strategy or with a threshold of 0.
    float Progression() const;
    // The icon of the step reached by the streak level when there is a strategy, the level is not
    // 0 and the step has an icon; else the empty icon.
    std::string BoosterStreakSprite() const;
    // The icon of the step reached at the threshold when it has one, else the empty icon: shown
    // while streak assist is still locked.
    std::string LockedBoosterStreakSprite() const;
    const std::string& EmptyBoosterStreakSprite() const { return emptyBoosterStreakResourcePath; }
    // The current strategy's banner; empty without a strategy.
    std::string BannerStreakSprite() const;

    // The boosters of the step reached, sorted AddBox, Scissors, Hammer; none at streak level 0
    // (or before any strategy).
    const std::optional<std::vector<BonusItem>>& BonusItems() const { return bonusItems_; }
    // Recomputes BonusItems from the streak level and the strategy.
    void SetupStreakBonus();
    // Chooses the strategy of the option (switching off for 0, a missing configuration, an id the
    // configuration lacks, or an option other than 1 and 2).
    void SetUpStreakAssist(int32_t strategyOption);
    // The developer panel: a start level above 3 replaces the start level (the pre-level popup
    // from three before), then the option is set up.
    void AdjustStreakAssistForDevTool(int32_t strategyOption, int32_t streakAssistStartLevel);

    // ---- hooks ----
    // Remote values arrived: the start level and the strategy.
    void FetchStrategyFromRemoteConfig(bool success);
    // A won level: one streak level more, up to the threshold, when the gates allow.
    void OnStreakGranted();
    // A level given up or lost: the streak level drops to 0 (not on a Nightmare-event level).
    void OnStreakFailed();
    // A level starts: the feature's stage (the streak level) goes to the analytics.
    void OnLevelStart();

    // The streak bonuses at level start, one after the other: add-box first (one box more while
    // the timed add-box bonus runs, so an empty list still opens one box then), then the rest.
    platform::Routine RunStreakBonus();
    // Waits for the last bonus animation: the last entry's wait, or with no bonus the add-box
    // wait while the timed add-box bonus runs.
    platform::Routine WaitForStreakBonusFlow();

  private:
    void InitializeManager();
    void DeinitializeManager();

    std::optional<StreakAssistStrategySO> currentStrategy_;
    std::optional<std::vector<BonusItem>> bonusItems_;
    bool listening_ = false;
};
