#pragma once
// The Halloween treats offer's saved state (event "halloween_iap").
#include <string>

#include "platform/json/Record.h"

struct HalloweenIapPayload {
    // The product id of the last treats pack bought.
    std::string packagePurchase;
};
PLATFORM_RECORD(HalloweenIapPayload, packagePurchase)
