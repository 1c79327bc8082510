#pragma once
// The clock guard the seasonal events share against a device clock turned back. The device clock
// is taken when trusted time agrees with it within TrustedAgreementSeconds; otherwise it is
// refused when it reads more than BackwardJumpToleranceSeconds below the last valid time seen,
// and Now then answers that last valid time. The last valid time is stored under the guard's own
// key at most every PersistIntervalSeconds of a run. A refusal sets the shared
// TempData::IsTimeSkipper flag; agreement with trusted time clears it, and so does the guard's own
// refused clock becoming valid again (a refusal raised by another feature's guard is that guard's
// to lift).
//
// Each event keeps one guard with its own keys; the developer switch (a device int, 1 = on) turns
// it off and is read and written in developer builds only. Main thread only.
#include <cstdint>

#include "platform/time/DateTime.h"

class SeasonalClockGuard {
  public:
    static constexpr int64_t BackwardJumpToleranceSeconds = 5;
    static constexpr int64_t PersistIntervalSeconds = 30;
    static constexpr int64_t TrustedAgreementSeconds = 60;

    SeasonalClockGuard(const char* lastValidNowUnixKey, const char* bypassPrefsKey)
        : lastValidKey_(lastValidNowUnixKey), bypassKey_(bypassPrefsKey) {}

    void RefreshTimeState();
    // Whether the last refresh refused the clock (no refresh of its own).
    bool IsTimeInvalid() const { return isTimeInvalid_; }
    // Refreshes, then the device's local now, or the last valid time (as local time) while the
    // clock is refused.
    platform::DateTime Now();
    // The stored last valid time; 0 when absent or not a whole number.
    int64_t ReadLastValidNowUnix() const;
    void PersistValidNow(int64_t nowUnix);

    bool IsBypassingTimeCheat() const;
    void SetBypassTimeCheat(bool on);

    // Forgets the run's state (a new run, or a test).
    void ResetRunState() {
        isTimeInvalid_ = false;
        lastPersistedUnixThisSession_ = 0;
    }

  private:
    const char* lastValidKey_;
    const char* bypassKey_;
    bool isTimeInvalid_ = false;
    int64_t lastPersistedUnixThisSession_ = 0;
};
