#pragma once
// The anniversary's clock guard against the device clock being turned back. The device clock is
// taken when trusted time agrees with it within a minute; otherwise it is refused when it reads
// more than 5 s below the last valid time seen, and the last valid time is what Now answers until
// a later refresh finds the clock valid again. The last valid time is stored
// ("birthday_box_last_valid_now_unix") at most every 30 s of a run. A refusal also sets the
// shared TempData::IsTimeSkipper flag, which other timed features set and clear by their own
// tests; this guard clears it when trusted time agrees, or when the clock it refused is valid again.
//
// The developer switch "dev_anniversary_bypass_time_cheat" turns the guard off; it is read and
// written in developer builds only (elsewhere it is off and setting it does nothing).
#include <cstdint>

#include "events/seasonal/SeasonalClockGuard.h"
#include "platform/time/DateTime.h"

class AnniversaryTimeProvider {
  public:
    static constexpr const char* LastValidNowUnixKey = "birthday_box_last_valid_now_unix";
    static constexpr const char* BypassTimeCheatPrefsKey = "dev_anniversary_bypass_time_cheat";
    static constexpr int64_t BackwardJumpToleranceSeconds = SeasonalClockGuard::BackwardJumpToleranceSeconds;
    static constexpr int64_t PersistIntervalSeconds = SeasonalClockGuard::PersistIntervalSeconds;
    // Trusted time and the device clock agree when less than this apart.
    static constexpr int64_t TrustedAgreementSeconds = SeasonalClockGuard::TrustedAgreementSeconds;

    // Refreshes, then the device's local now, or the last valid time while the clock is refused.
    static platform::DateTime Now() { return guard_.Now(); }
    static int64_t NowUnix() { return ToUnixSeconds(Now()); }
    // The date-time read as local time (a UTC value as itself), in unix seconds.
    static int64_t ToUnixSeconds(platform::DateTime dateTime) { return dateTime.ToUnixTimeSeconds(); }
    static void RefreshTimeState() { guard_.RefreshTimeState(); }
    // The stored last valid time; 0 when absent or unreadable.
    static int64_t ReadLastValidNowUnix() { return guard_.ReadLastValidNowUnix(); }
    static void PersistValidNow(int64_t nowUnix) { guard_.PersistValidNow(nowUnix); }
    static bool IsTimeInvalid() { return guard_.IsTimeInvalid(); }

    static void SetBypassTimeCheat(bool on) { guard_.SetBypassTimeCheat(on); }
    static bool IsBypassingTimeCheat() { return guard_.IsBypassingTimeCheat(); }

    // Forgets the run's state (a new run, or a test).
    static void ResetRunState() { guard_.ResetRunState(); }

  private:
    static inline SeasonalClockGuard guard_{LastValidNowUnixKey, BypassTimeCheatPrefsKey};
};
