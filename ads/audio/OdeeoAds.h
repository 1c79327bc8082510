#pragma once
// The in-level audio ads facade. The level-end notice the scene change sends, the level-result
// notice of the lose popup and the level-exit notices of the in-level settings are here; they go
// to the audio-ad manager, which comes with the audio ads. Until then the first two do nothing
// and the exit notices are only counted, so the settings' request/cancel pairing can be checked.
#include <cstdint>

class OdeeoAds {
  public:
    static void NotifyLevelEnded() {}
    static void NotifyLevelResultShown() {}

    // The player asked to leave the level (home or retry), and the settings popup showing again
    // in the level, which cancels any such request.
    static void NotifyLevelExitRequested() { ++exitRequested_; }
    static void NotifyLevelExitCancelled() { ++exitCancelled_; }

    static int32_t ExitRequestedCount() { return exitRequested_; }
    static int32_t ExitCancelledCount() { return exitCancelled_; }
    // Forgets the counts (a new engine, tests).
    static void ResetCounts() { exitRequested_ = exitCancelled_ = 0; }

  private:
    static inline int32_t exitRequested_ = 0;
    static inline int32_t exitCancelled_ = 0;
};
