#pragma once
// The second summer offer's saved session state (event "summer_offer2").
#include <cstdint>

#include "platform/json/Record.h"

struct SummerOffer2Payload {
    bool endedSession = false;
    bool isClosedSession = false;
    int64_t endEventUnixTime = 0;
    // The latest device time the offer has seen: raised, never lowered.
    int64_t lastLoginUnixTime = 0;
    int32_t packId = 0;
    bool firstOpenPopup = false;
    // Purchases left in the session.
    int32_t availablePack = 0;
};
PLATFORM_RECORD(SummerOffer2Payload, endedSession, isClosedSession, endEventUnixTime, lastLoginUnixTime, packId,
                firstOpenPopup, availablePack)
