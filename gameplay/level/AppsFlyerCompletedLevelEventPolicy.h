#pragma once
// Which completed levels send the install-attribution "completed_level_" event: every level up to
// 199, then every 50th up to 1000, then every 100th up to LastLevel; none below 1 or above it.
#include <cstdint>

class AppsFlyerCompletedLevelEventPolicy {
  public:
    static constexpr int32_t LastLevel = 3000;
    static bool ShouldSend(int32_t completedLevel);
};
