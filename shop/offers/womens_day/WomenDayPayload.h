#pragma once
// The women's-day offer's saved cycle state (event "blooming_iap_gift").
#include <cstdint>

#include "platform/json/Record.h"

struct WomenDayPayload {
    int64_t expiredOfferUnixTime = 0;
    // The package the cycle offers.
    int32_t packageId = 0;
};
PLATFORM_RECORD(WomenDayPayload, expiredOfferUnixTime, packageId)
