#pragma once
// The one-plus-one offer's saved cycle state (event "recurring_1plus1"), kept by the event payload
// storage.
#include <cstdint>

#include "platform/json/Record.h"

struct Recurring1Plus1Payload {
    int64_t expiredOfferUnixTime = 0;
    // Package index 0 to 5, chosen from the player's spending when the cycle starts.
    int32_t currentPackId = 0;
    bool isPurchasePack = false;
    bool isClaimFree = false;
    bool isLaborDay = false;
    // 1 when the cycle uses the card-album packages, fixed at the cycle's start.
    int32_t cardAlbumPackOption = 0;
};
PLATFORM_RECORD(Recurring1Plus1Payload, expiredOfferUnixTime, currentPackId, isPurchasePack, isClaimFree, isLaborDay,
                cardAlbumPackOption)
