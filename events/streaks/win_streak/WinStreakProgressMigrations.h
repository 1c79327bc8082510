#pragma once
// Moves a saved win-streak payload from an older milestone table to the current normal strategy,
// keeping the progress and rewards of the running cycle: from the ten-milestone table (maximum
// streak 45; streaks scaled) and from the nine-milestone table with card-album rewards (maximum
// streak 36; streaks clamped). Also the run-time move of a payload's claim state between two
// strategies of the same shape (normal and Halloween). Pure: the callers save.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "events/streaks/win_streak/WinStreakConfig.h"
#include "events/streaks/win_streak/WinStreakPayLoad.h"

using PermanentRewardTest = std::function<bool(const std::string& rewardId)>;

class WinStreakU87ProgressMigration {
  public:
    static constexpr int32_t LegacyMaxStreak = 45;
    struct LegacyMilestone {
        std::vector<std::string> reclaimableRewardIds;
        std::vector<std::string> permanentRewardIds;
        int32_t StreakRequired = 0;
    };
    static const std::vector<LegacyMilestone>& LegacyMilestones();

    // clamp(streak, 0, 45) x targetMax / 45, the fraction dropped.
    static int32_t ConvertStreak(int32_t legacyStreak, int32_t targetMaxStreak);
    // False (nothing changed) for a missing payload or target, a target without a maximum, a
    // payload latched to another strategy, or one whose ledger already names the target's ids.
    static bool TryMigrate(WinStreakPayLoad* payload, const WinStreakStrategySO* target,
                           const PermanentRewardTest& isPermanentRewardClaimed);
    // The payload's ledger names a reward id of the target that no legacy table has.
    static bool IsAlreadyOnTargetTable(const WinStreakPayLoad& payload, const WinStreakStrategySO& target);
};

class WinStreakOct26ProgressMigration {
  public:
    static constexpr int32_t LegacyMaxStreak = 36;
    static constexpr int32_t LegacyFinalMilestoneIndex = 8;
    static constexpr const char* LegacyAvatarRewardId = "26f6c60f93834c11b90caa47bae3edb9";
    struct LegacyMilestone {
        int32_t StreakRequired = 0;
        std::vector<std::string> BaseRewardIds;
        std::vector<std::string> CardAlbumRewardIds;
        std::vector<std::string> PermanentRewardIds;
    };
    static const std::vector<LegacyMilestone>& LegacyMilestones();

    static bool TryMigrate(WinStreakPayLoad* payload, const WinStreakStrategySO* target,
                           const PermanentRewardTest& isPermanentRewardClaimed);
    static bool IsAlreadyOnTargetTable(const WinStreakPayLoad& payload, const WinStreakStrategySO& target);
    static int32_t ResolveOpenCheckpoint(const WinStreakStrategySO& target, int32_t streak, int32_t previousId);
};

class WinStreakStrategyStateMigration {
  public:
    static bool TryMigrate(const WinStreakStrategySO* source, const WinStreakStrategySO* target,
                           WinStreakPayLoad* payload);
};
