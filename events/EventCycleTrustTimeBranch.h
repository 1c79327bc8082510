#pragma once
// Turns the trusted-time provider's reading into an event's clock value.
#include <optional>

#include "platform/time/DateTime.h"
#include "platform/time/DateTimeOffset.h"

class EventCycleTrustTimeBranch {
  public:
    // False with the zero date-time when trust time is off or there is no trusted reading;
    // otherwise the reading as UTC (kind UTC) when the schedule computes in UTC, else as
    // device-local time (kind local).
    static bool TryResolve(bool useTrustTime, const std::optional<platform::DateTimeOffset>& trustedNow, bool useUtc,
                           platform::DateTime& now);
};
