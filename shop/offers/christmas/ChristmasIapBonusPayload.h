#pragma once
// The Christmas purchase-bonus offer's saved state (event "christmas_iap_bonus"), kept by the event
// payload storage.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/json/Record.h"

struct ChristmasIapBonusPayload {
    int64_t expiredOfferUnixTime = 0;
    // The package the offer shows now; -1: none left.
    int32_t currentPackageId = -1;
    bool startedSession = false;
    bool endedSession = false;
    // Closed early (no package left to offer).
    bool isClosed = false;
    // Ids of the packages bought this run, in purchase order.
    std::vector<int32_t> purchased;
    // The device time (unix seconds) the home screen last saw; the offer can no longer open once it
    // reaches the expiry. Records saved before it read 0.
    int64_t lastLoginUnixTime = 0;
    // The automatic showing of the current local day happened; the login of a new day clears it.
    bool dailyOpenPopup = false;
    // Showings still owed besides the daily one.
    int32_t countShowPopup = 0;

    bool IsPurchased(int32_t packageId) const {
        return std::find(purchased.begin(), purchased.end(), packageId) != purchased.end();
    }
    // A package is on offer and it was not bought yet.
    bool IsPackageValidate() const { return currentPackageId >= 0 && !IsPurchased(currentPackageId); }
};
PLATFORM_RECORD(ChristmasIapBonusPayload, expiredOfferUnixTime, currentPackageId, startedSession, endedSession,
                isClosed, purchased, lastLoginUnixTime, dailyOpenPopup, countShowPopup)
