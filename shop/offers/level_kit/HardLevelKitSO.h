#pragma once
// The level kits' home-flow step. Before a hard level (hard kit) or a super-hard level (super-hard
// kit), for players from level 10 with "hard_super_hard_kit" on: it starts the kit's short sale
// window when that kit is not running, no kit window of either kind started or ended today and
// the kit shown last was the other one (or none), switching the kit's skin; and it opens the
// running kit's popup again while the player is still at the level where the window started.
// It holds the home flow until the popup closes, the window ends or the purchase's presentation
// ends (the popup and the purchase route resume it).
#include <cstdint>

#include "home/flow/HomeFlowStepSO.h"

class HardLevelKitSO : public HomeFlowStepSO {
  public:
    static constexpr const char* RemoteKey = "hard_super_hard_kit";
    static constexpr int32_t MinLevel = 10;
    static constexpr const char* PauseReason = "hard_level_kit_popup";

    enum class Reason : int32_t { StartHard = 1, StartSuperHard = 2, ReopenHard = 3, ReopenSuperHard = 4 };

    bool OnCanExecute() override;
    platform::Routine OnExecute() override;
};
