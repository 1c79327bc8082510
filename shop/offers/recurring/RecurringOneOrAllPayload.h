#pragma once
// The one-or-all offer's saved cycle state (event "recurring_1_or_all"), kept by the event payload
// storage.
#include <cstdint>

#include "platform/json/Record.h"

struct RecurringOneOrAllPayload {
    int64_t expiredOfferUnixTime = 0;
    // Package index 0 to 5, chosen from the player's tier when the cycle starts.
    int32_t currentPackId = 0;
    // The cycle uses the card-album packages, fixed at the cycle's start.
    bool isShowRewardCA = false;
};
PLATFORM_RECORD(RecurringOneOrAllPayload, expiredOfferUnixTime, currentPackId, isShowRewardCA)
