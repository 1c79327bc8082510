#pragma once
// Notices, during a run, that the device clock was moved back by more than 180 seconds: the
// device clock read at initialization is carried forward by the engine's real-time clock (which
// the player cannot set) and compared with the device clock now. A game rule for timed offers,
// not a protection of the application.
//
// Each run overwrites the stored record, so runs are never compared: the previous run's login
// time is only written to the log.
#include <cstdint>

#include "platform/json/Record.h"

// The record stored under "time_cheating_detector".
struct TimeCheatingData {
    int64_t sessionLoginTime = 0;  // Unix seconds
};
PLATFORM_RECORD(TimeCheatingData, sessionLoginTime)

class TimeCheatingDetector {
  public:
    static constexpr const char* PrefKey = "time_cheating_detector";
    static constexpr int64_t thresHoldTimeDiff = 180;

    // The device clock (Unix seconds) at this run's initialization; 0 before it.
    static int64_t LoginTime() { return loginTime_; }
    // Initializes once per run; later calls do nothing.
    static void Initilize();
    // The login time carried forward by the whole real-time seconds elapsed since.
    static int64_t CurrentTime();
    // True when the device clock now stands more than 180 s behind CurrentTime. False before
    // initialization.
    static bool IsCheatingTimeBackward();

    // The stored record; a new one holding 0 when the key is absent, empty or unreadable.
    static TimeCheatingData LoadData();
    // Writes a record holding the login time and flushes the store.
    static void SaveData(int64_t loginTime);

    // Forgets this run's initialization (a new engine in tests).
    static void ResetForTests();

  private:
    static inline int64_t loginTime_ = 0;
    static inline int64_t lastSessionLoginTime = 0;
    static inline bool isInitialize = false;
    static inline int64_t timeInitialize = 0;
};
