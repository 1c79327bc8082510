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

#include "events/seasonal/SeasonalClockGuard.h"
#include "platform/time/DateTime.h"

class UmbrellaTimeProvider {
  public:
    static constexpr const char* LastValidNowUnixKey = "umbrella_last_valid_now_unix";
    static constexpr int64_t BackwardJumpToleranceSeconds = SeasonalClockGuard::BackwardJumpToleranceSeconds;
    static constexpr int64_t PersistIntervalSeconds = SeasonalClockGuard::PersistIntervalSeconds;
    static constexpr const char* BypassTimeCheatPrefsKey = "dev_umbrella_bypass_time_cheat";
    static constexpr int64_t TrustedAgreementSeconds = SeasonalClockGuard::TrustedAgreementSeconds;

    // Refreshes and answers whether the clock is refused.
    static bool IsTimeInvalid() {
        guard_.RefreshTimeState();
        return guard_.IsTimeInvalid();
    }
    static void RefreshTimeState() { guard_.RefreshTimeState(); }
    // Refreshes, then the device's local now, or the last valid time (as local time) while the
    // clock is refused.
    static platform::DateTime Now() { return guard_.Now(); }
    static int64_t NowUnix() { return ToUnixSeconds(Now()); }
    static int64_t ToUnixSeconds(platform::DateTime localDateTime) { return localDateTime.ToUnixTimeSeconds(); }

    static bool IsBypassingTimeCheat() { return guard_.IsBypassingTimeCheat(); }
    static void SetBypassTimeCheat(bool on) { guard_.SetBypassTimeCheat(on); }

    // Forgets the run's state (a new run, or a test).
    static void ResetRunState() { guard_.ResetRunState(); }

  private:
    static inline SeasonalClockGuard guard_{LastValidNowUnixKey, BypassTimeCheatPrefsKey};
};
