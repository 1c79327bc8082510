#pragma once
// The Halloween treats offer's saved state (event "halloween_iap"), one record per cycle.
#include <cstdint>
#include <string>

#include "platform/json/Record.h"

struct HalloweenIapPayload {
    bool isInitialized = false;
    // The player takes part in this cycle.
    bool joinedSession = false;
    // Set at creation: the offer is live at once.
    bool startedSession = false;
    // The cycle was closed.
    bool endedSession = false;
    // The offer popup was opened by the home flow at least once.
    bool firstOpenIAPPopup = false;
    // Unix seconds of the last trusted check, and of the cycle's end.
    int64_t lastLoginUnixTime = 0;
    int64_t endEventUnixTime = 0;
    // The product id of the treats pack bought in this cycle (empty: nothing bought yet).
    std::string packagePurchase;
    // When the home flow last opened the offer popup (Unix seconds of the trusted clock; 0 never).
    int64_t lastDailyPopupUnixTime = 0;
    // Candies a purchase paid for that the candy event had no record to take; credited to it once
    // it can take them. Older records have no such field and read 0.
    int32_t owedCandies = 0;

    bool EndSessionByTime() const { return lastLoginUnixTime >= endEventUnixTime; }
};
PLATFORM_RECORD(HalloweenIapPayload, isInitialized, joinedSession, startedSession, endedSession, firstOpenIAPPopup,
                lastLoginUnixTime, endEventUnixTime, packagePurchase, lastDailyPopupUnixTime, owedCandies)
