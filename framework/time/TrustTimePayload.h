#pragma once
// The stored mark of trusted time: the latest time the game is known to have reached, kept in the
// device store so that a device clock set back cannot take the game's time below it on the next
// run. Written as a one-member JSON object, {"lastUpdateTimeUnix":<Unix seconds>}.
#include <cstdint>

#include "platform/json/Record.h"
#include "platform/time/DateTime.h"

struct TrustTimePayload {
    int64_t lastUpdateTimeUnix = 0;

    // The mark as a UTC date-time. Throws ArgumentOutOfRangeException for a value outside the
    // date range (the provider refuses such a mark when it reads it).
    platform::DateTime GetLastUpdateTime() const {
        return platform::DateTime::FromUnixTimeSeconds(lastUpdateTimeUnix);
    }
};
PLATFORM_RECORD(TrustTimePayload, lastUpdateTimeUnix)
