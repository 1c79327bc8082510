#pragma once
// Notices, during a run, that the device clock ran more than 2 hours ahead of the time elapsed
// since start-up (the system's milliseconds since boot, which the player cannot set), and joins
// both clock guards into one query. The anchors are written only at start-up, so the check
// measures drift since this run began; a device restart (the boot clock went back) is no cheat.
//
// AutoInitialize is a start-up hook run before the first scene loads; it also initializes
// TimeCheatingDetector.
#include <cstdint>

#include "platform/json/Record.h"

class TimeCheatValidator {
  public:
    static constexpr const char* PREF_KEY_FORWARD_CHEAT = "time_cheat_validator_forward";
    static constexpr double MAX_DRIFT_HOURS = 2.0;

    // The anchors stored under "time_cheat_validator_forward".
    struct ForwardCheatData {
        int64_t lastUtcTicks = 0;    // the device's UTC clock, 100 ns ticks since 0001-01-01
        int64_t lastMonoMillis = 0;  // milliseconds since boot, read as an unsigned 32-bit number
    };

    // Once per run (a second call does nothing): initializes TimeCheatingDetector and writes the
    // forward anchors.
    static void AutoInitialize();
    // Stores the current UTC ticks and milliseconds since boot and flushes the store.
    static void UpdateForwardCheatAnchors();

    static bool IsCheatingForward();
    static bool IsCheatingBackward();
    // Backward, else forward.
    static bool IsCheatingTime();

    // Forgets this run's initialization (a new engine in tests).
    static void ResetForTests() { _isInitialized = false; }

  private:
    static inline bool _isInitialized = false;
};
PLATFORM_RECORD(TimeCheatValidator::ForwardCheatData, lastUtcTicks, lastMonoMillis)
