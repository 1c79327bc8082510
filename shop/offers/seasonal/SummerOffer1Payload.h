#pragma once
// The first summer offer's saved session state (event "summer_offer1").
#include <cstdint>

#include "platform/json/Record.h"

struct SummerOffer1Payload {
    bool endedSession = false;
    bool isClosedSession = false;
    int64_t endEventUnixTime = 0;
    // The latest device time the offer has seen: raised, never lowered.
    int64_t lastLoginUnixTime = 0;
    int32_t packId = 0;
    bool firstOpenPopup = false;
};
PLATFORM_RECORD(SummerOffer1Payload, endedSession, isClosedSession, endEventUnixTime, lastLoginUnixTime, packId,
                firstOpenPopup)
