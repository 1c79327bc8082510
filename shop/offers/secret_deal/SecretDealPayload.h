#pragma once
// The secret deal's saved session state (event "secret_deal").
#include <cstdint>

#include "platform/json/Record.h"

struct SecretDealPayload {
    bool isClosedSession = false;
    int64_t endEventUnixTime = 0;
    // The latest device time the deal has seen: raised, never lowered.
    int64_t lastLoginUnixTime = 0;
    int32_t packId = 0;
    bool firstOpenPopup = false;
};
PLATFORM_RECORD(SecretDealPayload, isClosedSession, endEventUnixTime, lastLoginUnixTime, packId, firstOpenPopup)
