#pragma once
// Moves a saved win-streak payload from the ten-milestone table (maximum streak 45) to the current one.
#include <cstdint>
#include <string>

#include "player_data/cloud/IDataMigrationStep.h"

class WinStreakU87ProgressMigrationStep : public IDataMigrationStep {
  public:
    std::string Id() const override { return "win_streak_u87_progress"; }
    int32_t Version() const override { return 1; }
    // The feature's stored state does not exist yet (it comes with the feature, which writes it
    // in the current form), so there is nothing to convert.
    void Migrate() override {}
    // Whether Migrate converts anything. The entry runs the step, and so records its id and
    // version as applied, only when it does: an empty step recorded now would keep the real
    // conversion from ever running on this device. Set it with the conversion.
    static constexpr bool ConvertsStoredState = false;
};
