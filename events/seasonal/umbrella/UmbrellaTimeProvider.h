#pragma once
// The umbrella missions' clock guard against the device clock being turned back. The device clock
// is taken when trusted time agrees with it within 60 s; otherwise it is refused when it reads
// more than 5 s below the last valid time seen, and Now then answers the last valid time. The
// last valid time is stored ("umbrella_last_valid_now_unix") at most every 30 s of a run. A
// refusal sets the shared TempData::IsTimeSkipper flag; agreement with trusted time clears it.
//
// The developer switch "dev_umbrella_bypass_time_cheat" turns the guard off; it is read and
// written in developer builds only (elsewhere it is off and setting it does nothing).
#include <cstdint>

#include "platform/time/DateTime.h"

class UmbrellaTimeProvider {
  public:
    static constexpr const char* LastValidNowUnixKey = "umbrella_last_valid_now_unix";
    static constexpr int64_t BackwardJumpToleranceSeconds = 5;
    static constexpr int64_t PersistIntervalSeconds = 30;
    static constexpr const char* BypassTimeCheatPrefsKey = "dev_umbrella_bypass_time_cheat";
    static constexpr int64_t TrustedAgreementSeconds = 60;

    // Refreshes and answers whether the clock is refused.
    static bool IsTimeInvalid();
    static void RefreshTimeState();
    // Refreshes, then the device's local now, or the last valid time (as local time) while the
    // clock is refused.
    static platform::DateTime Now();
    static int64_t NowUnix() { return ToUnixSeconds(Now()); }
    static int64_t ToUnixSeconds(platform::DateTime localDateTime);

    static bool IsBypassingTimeCheat();
    static void SetBypassTimeCheat(bool on);

    // Forgets the run's state (a new run, or a test).
    static void ResetRunState() {
        isTimeInvalid_ = false;
        lastPersistedUnixThisSession_ = 0;
    }

  private:
    static void PersistValidNow(int64_t nowUnix);
    static inline bool isTimeInvalid_ = false;
    static inline int64_t lastPersistedUnixThisSession_ = 0;
};
