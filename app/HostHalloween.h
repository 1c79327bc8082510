#pragma once
// The Halloween candy event's lines in the play session. Internal to the host.
//
// "halloween: +<n> candies (<total>), stage <s>" after the line of a won level that earned candies
// (1, 2 or 3 by the level's mode while the event's session runs and its last stage is not reached),
// the total and the stage being the event's after the grant. Candies from rewards and the offer
// come outside a level and are not level lines.
#include <cstdint>

namespace tanglory {

class HalloweenCandyLines {
  public:
    // Before a level: the candies it starts from.
    void LevelStarted();
    // After a level's line: prints what the level earned when it was won.
    void LevelEnded(bool won);

  private:
    int32_t before_ = 0;
};

}  // namespace tanglory
