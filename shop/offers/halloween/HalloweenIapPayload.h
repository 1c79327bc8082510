#pragma once
// The Halloween treats offer's saved state (event "halloween_iap").
#include <cstdint>
#include <string>

#include "platform/json/Record.h"

struct HalloweenIapPayload {
    // The product id of the last treats pack bought (empty: nothing bought yet).
    std::string packagePurchase;
    // The offer popup was opened by the home flow at least once.
    bool firstOpenIAPPopup = false;
    // When the home flow last opened the offer popup (Unix seconds of the trusted clock; 0 never).
    int64_t dailyPopupUnixTime = 0;
};
PLATFORM_RECORD(HalloweenIapPayload, packagePurchase, firstOpenIAPPopup, dailyPopupUnixTime)
