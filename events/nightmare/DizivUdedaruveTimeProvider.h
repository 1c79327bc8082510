#pragma once
// The Nightmare event's clock, and its access to trusted time.
#include <cstdint>

#include "platform/time/DateTime.h"

class DizivUdedaruveTimeProvider {
  public:
    // In this order: trusted time while the developer switch UseTrustTime is on and trusted time
    // is known; else the leaderboard service's estimate when a state arrived in this run; else
    // the device's UTC.
    static platform::DateTime NowUtc();
    // Which of the three the event clock takes now.
    enum class Source { Trusted, Server, Device };
    static platform::DateTime NowUtc(Source& source);
    static int64_t NowUtcUnix();
    // Trusted UTC when the trusted-time service runs and trusts its time. While it does not, a
    // new reading is requested and the answer is false (utc MinValue); without the service, false.
    static bool TryGetTrustedUtc(platform::DateTime& utc);
};
