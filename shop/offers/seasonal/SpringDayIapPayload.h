#pragma once
// The spring-day gift's saved session state (event "spring_iap_gift").
#include <cstdint>

#include "platform/json/Record.h"

struct SpringDayIapPayload {
    bool isInitialized = false;
    bool startedSession = false;
    bool endedSession = false;
    bool isClosedSession = false;
    int64_t endEventUnixTime = 0;
    // The latest device time the offer has seen: raised, never lowered.
    int64_t lastLoginUnixTime = 0;
    int32_t packId = 0;
    bool firstOpenPopup = false;
    int32_t progress = 0;
    bool runUnlockAnimation = false;
};
PLATFORM_RECORD(SpringDayIapPayload, isInitialized, startedSession, endedSession, isClosedSession, endEventUnixTime,
                lastLoginUnixTime, packId, firstOpenPopup, progress, runUnlockAnimation)
