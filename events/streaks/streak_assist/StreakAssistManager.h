#pragma once
// Streak assist: consecutive wins earn free boosters at the start of the next level, and before a
// level the Play button can put the pre-level popup (the level's difficulty and the streak
// progress) in front of it. Asking for the manager creates it.
//
// Least form: the switch, the start levels, the streak level kept in the player record and the
// strategy the pre-level popup reads (id, threshold, step icons). The strategy assets, their
// remote choice ("streak_assist_option", "streak_assist_level_start"), the streak counting on wins
// and losses and the hammer and scissors bonuses come with the streak-assist feature; until then a
// strategy is set with SetStrategy and the bonus list is always empty (so a level start grants
// only the timed add-box bonus).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analytics/FeatureData.h"
#include "framework/bases/CV_Singleton.h"
#include "platform/engine/Routine.h"

// One step of a strategy: from this streak level on, its icon shows the boosters it brings.
struct StreakAssistStepConfig {
    std::string iconResourcePath;
    int32_t streakLevel = 0;
};

struct StreakAssistStrategy {
    int32_t id = 0;
    // The highest streak level.
    int32_t streakThreshold = 0;
    // In ascending streakLevel.
    std::vector<StreakAssistStepConfig> stepConfigs;

    // The last step whose level is at or below the streak level (the walk stops at the first
    // step above it); an empty step (no icon, level 0) when none is.
    StreakAssistStepConfig GetStepConfig(int32_t streakLevel) const;
};

class StreakAssistManager : public CV_Singleton<StreakAssistManager> {
  public:
    static bool HasInstance() { return Exists(); }
    // Kept across scene loads: the Play road starts at home and the bonus runs in the level, and
    // a destroyed singleton would answer none for the rest of the run.
    void Awake() override;
    static constexpr int32_t DefaultLevelStartEnableStreakAssist = 30;

    // The system switch (a scene value): off until the scene or the developer tools turn it on.
    bool enableSystem = false;
    // The player level from which streak assist works.
    int32_t levelStartEnableStreakAssist = DefaultLevelStartEnableStreakAssist;
    // The player level from which the Play button opens the pre-level popup.
    int32_t levelStartShowPreLevel = 10;
    // The icon shown without a step.
    std::string emptyBoosterStreakResourcePath = "StreakAssist/booster_streak_empty";
    // The analytics feature of the strategy in use (option 1 or 2).
    FeatureType streakAssistFeatureType = FeatureType::streak_assist_1;

    bool IsSystemEnabled() const { return enableSystem; }
    void EnableSystem(bool enable) { enableSystem = enable; }

    // The strategy in use, or none. Setting one also chooses its analytics feature (ids 1 and 2).
    const std::optional<StreakAssistStrategy>& CurrentStrategy() const { return currentStrategy_; }
    void SetStrategy(std::optional<StreakAssistStrategy> strategy);

    FeatureType GetFeatureType() const { return streakAssistFeatureType; }
    int32_t LevelStartEnableStreakAssist() const { return levelStartEnableStreakAssist; }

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

    // The streak bonuses at level start. With no bonus list yet, an add-box entry of count 0 still
    // leads: it opens one box while the timed add-box bonus runs.
    platform::Routine RunStreakBonus();
    // Waits until the streak-bonus flow is done: with no bonus list, the add-box bonus time while
    // the timed add-box bonus runs (the level's own add-box grant plays then), else nothing.
    platform::Routine WaitForStreakBonusFlow();

  private:
    std::optional<StreakAssistStrategy> currentStrategy_;
};
