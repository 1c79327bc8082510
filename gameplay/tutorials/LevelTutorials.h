#pragma once
// The level flow's tutorials as the puzzle core sees them: whether one is running and what it
// waits for, and the level's tutorial sequence at a load and once the level is playable. The level
// flow installs them at boot (wiring::Gameplay); unset, no tutorial runs.
#include <cstdint>
#include <functional>

class GameManager;

class LevelTutorials {
  public:
    // A tutorial is running; it waits for a press anywhere to move on; it is the broom's
    // introduction (no booster hint pulses over it).
    static inline std::function<bool()> isRunning;
    static inline std::function<bool()> waitsForPress;
    static inline std::function<bool()> isBroomTutorialRunning;
    // The level manager's tutorial sequence: drop what the last level registered (at a load), and
    // start the level's sequence (once the level is playable).
    static inline std::function<void(GameManager&)> dropLevelRegistrations;
    static inline std::function<void(GameManager&, int32_t level)> startSequenceForLevel;

    static bool IsRunning() { return isRunning && isRunning(); }
    static bool WaitsForPress() { return waitsForPress && waitsForPress(); }
    static bool IsBroomTutorialRunning() { return isBroomTutorialRunning && isBroomTutorialRunning(); }
};
