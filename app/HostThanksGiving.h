#pragma once
// "thanksgiving: level <hard levels won>, first_try <first-try wins>, coin <coins collected>" after
// the line of each won level while the Thanksgiving event runs for the player: its mission counters
// over the edition, as they stand once the win has been counted. Internal to the host (the play
// session holds one).
namespace tanglory {

class ThanksGivingLevelLines {
  public:
    // After a level's line: prints the counters when the level was won inside a running edition.
    void LevelEnded(bool won);
};

}  // namespace tanglory
