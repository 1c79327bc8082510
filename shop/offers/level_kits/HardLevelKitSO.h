#pragma once
// The level kits' home-flow step, the only place a kit starts. Before a hard level (hard kit) or a
// very hard level (super-hard kit), for players from level 10 with "hard_super_hard_kit" on: it
// starts the kit when that kit is not running, no kit date of either kind falls on today and the
// kit started last was the other one (or none), switching the kit's look; and it opens the
// running kit's popup again while the player is still at the level where the kit started.
// The flow stays paused after the step until the kit popup resumes it (its close, the end of its
// countdown, or the kit's purchase presentation).
#include <cstdint>
#include <string>

#include "home/flow/HomeFlowStepSO.h"

class HardLevelKitSO : public HomeFlowStepSO {
  public:
    static constexpr const char* RemoteKey = "hard_super_hard_kit";
    static constexpr int32_t MinLevel = 10;
    static constexpr const char* PauseReason = "hard_level_kit_popup";
    // Logged when a kit starts, followed by "hard" or "super hard", ", " and its length ("300 s").
    static constexpr const char* StartLogPrefix = "[HardLevelKit] kit: ";

    enum class Reason : int32_t {
        InitHardKit = 0,
        InitSuperHardKit = 1,
        HomeAutoPopupHardKit = 2,
        HomeAutoPopupSuperHardKit = 3,
    };

    bool OnCanExecute() override;
    platform::Routine OnExecute() override;

    // The kit start's log text after the prefix: "hard, 300 s".
    static std::string StartText(bool superHard, int64_t seconds);
};
