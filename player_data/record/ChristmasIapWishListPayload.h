#pragma once
// The Christmas wish-list offer state, stored inside the player record as "ciwpl". Only the
// record is here; the offer itself comes with the offer events.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/json/Record.h"

struct ChristmasIapWishListPayload {
    bool isInitialized = false;
    bool startedSession = false;
    bool endedSession = false;
    int64_t lastLoginUnixTime = 0;
    int64_t endEventUnixTime = 0;
    bool firstOpenPopup = false;
    bool dailyOpenPopup = false;
    std::vector<std::string> purchasedIapIds;
    bool canClaimReward = false;
    int32_t stampedCount = 0;
};
PLATFORM_RECORD(ChristmasIapWishListPayload, isInitialized, startedSession, endedSession, lastLoginUnixTime,
                endEventUnixTime, firstOpenPopup, dailyOpenPopup, purchasedIapIds, canClaimReward,
                stampedCount)
