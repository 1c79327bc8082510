#pragma once
// The streak-assist strategies, from the configuration asset "StreakAssist/StreakAssistConfig": each
// a ladder of steps, where a step names the streak level from which it applies and the boosters
// it grants at the start of a level. The remote value "streak_assist_option" picks the strategy by
// id.
#include <cstdint>
#include <string>
#include <vector>

#include "events/streaks/streak_assist/BonusTypeActions.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/json/Record.h"

PLATFORM_RECORD(BonusItem, type, count)

// One step of a strategy: from streakLevel on, its boosters and its icon.
struct StreakAssistStepConfig {
    std::string iconResourcePath;
    // At least 1 in a valid asset.
    int32_t streakLevel = 0;
    std::vector<BonusItem> bonusItems;

    const std::string& IconResourcePath() const { return iconResourcePath; }
    int32_t StreakLevel() const { return streakLevel; }
    const std::vector<BonusItem>& BonusItems() const { return bonusItems; }
    // The icon's sprite name; empty without one.
    const std::string& Icon() const { return iconResourcePath; }
};
PLATFORM_RECORD(StreakAssistStepConfig, iconResourcePath, streakLevel, bonusItems)

struct StreakAssistStrategySO {
    // Above 0 in a valid asset.
    int32_t id = 0;
    std::string bannerResourcePath;
    // The highest streak level.
    int32_t streakThreshold = 0;
    // Kept in ascending streakLevel (Validate).
    std::vector<StreakAssistStepConfig> stepConfigs;
    // The asset's name, for the logs.
    std::string name;

    int32_t Id() const { return id; }
    int32_t StreakThreshold() const { return streakThreshold; }
    const std::string& BannerResourcePath() const { return bannerResourcePath; }
    const std::vector<StreakAssistStepConfig>& StepConfigs() const { return stepConfigs; }
    // The banner's sprite name; empty without one.
    const std::string& Banner() const { return bannerResourcePath; }

    // The last step whose level is at or below the streak level (the walk stops at the first step
    // above it); an empty step (no icon, level 0, no boosters) when none is.
    StreakAssistStepConfig GetStepConfig(int32_t streakLevel) const;

    // Puts the steps in order: drops the steps below level 1, sorts the rest by level and warns
    // about repeated levels and a threshold the steps do not reach. Run on every loaded asset, as
    // the steps' lookup relies on their order.
    void Validate();
};
PLATFORM_RECORD(StreakAssistStrategySO, id, bannerResourcePath, streakThreshold, stepConfigs, name)

class StreakAssistConfig : public platform::ScriptableObject {
  public:
    static constexpr const char* ConfigPath = "StreakAssist/StreakAssistConfig";

    std::vector<StreakAssistStrategySO> strategies;
    std::string note;

    // The asset from the resource folder, or none with the folder's error. Kept for the run.
    static StreakAssistConfig* Load();
    // Orders the steps of every strategy and reports invalid and repeated strategy ids.
    void OnEnable() override;

    // The strategy of the id, or none: ids below 1 are never found, and of two equal ids the first
    // is kept.
    const StreakAssistStrategySO* GetStrategyById(int32_t id) const;
    const std::vector<StreakAssistStrategySO>& Strategies() const { return strategies; }

    PLATFORM_RECORD_FRIEND(StreakAssistConfig, strategies, note)
};
