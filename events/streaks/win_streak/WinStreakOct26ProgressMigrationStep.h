#pragma once
// Moves a saved win-streak payload from the nine-milestone table (maximum streak 36) to the current one.
#include <cstdint>
#include <string>

#include "player_data/cloud/IDataMigrationStep.h"

class WinStreakOct26ProgressMigrationStep : public IDataMigrationStep {
  public:
    std::string Id() const override { return "win_streak_oct26_progress"; }
    int32_t Version() const override { return 1; }
    static constexpr const char* ConfigPath = "WinStreak/WinStreakConfig";
    // Converts the stored payload and the pending-end copy to the normal strategy's table (a
    // payload of another strategy, or one already on that table, is left alone); throws InvalidOperationException when the configuration or
    // the strategy is missing, leaving the payload unsaved so the runner tries again.
    void Migrate() override;
    // A one-time reward the player record owns for good.
    static bool IsPermanentRewardClaimed(const std::string& rewardId);
    // Whether Migrate converts anything. The entry runs the step, and so records its id and
    // version as applied, only when it does: an empty step recorded would keep a real
    // conversion from ever running on this device.
    static constexpr bool ConvertsStoredState = true;
};
