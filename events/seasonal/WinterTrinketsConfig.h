#pragma once
// The winter-trinket mini-game's configuration. Least form: only the stage count the level-win
// grants read; its stage table and board come with the mini-game (whose switch is off), so the
// count is 0 until then.
#include <cstdint>

class WinterTrinketsConfig {
  public:
    static int32_t GetMaxStage() { return 0; }
};
