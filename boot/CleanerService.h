#pragma once
// Decides when the unused-asset sweep runs. Every scene change advances the count; the sweep runs
// when a change made behind the loading cover finds the count at a multiple of the interval, and
// the sweep itself moves the count on. Starting at 1, that is the 4th, 8th, 12th ... covered change.
class CleanerService {
  public:
    static constexpr int CLEAN_UP_INTERVAL = 5;

    static int CurrentCleanUpCount() { return currentCleanUpCount; }
    // Adds one unless the count already waits at a multiple of the interval.
    static void UpdateCleanUpCount();
    // At a multiple of the interval: logs "Clean up", unloads unused assets, collects, counts on.
    static void CleanUp();
    // Raises the count to the next multiple of the interval, so the next CleanUp sweeps (used when
    // a language's fallback fonts were exchanged and the old ones should go soon).
    static void ForceUpdateCleanUp();
    // Back to the start of a run (tests).
    static void ResetForTests() { currentCleanUpCount = 1; }

  private:
    static inline int currentCleanUpCount = 1;
};
