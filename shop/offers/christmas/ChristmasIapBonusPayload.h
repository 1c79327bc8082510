#pragma once
// The Christmas bonus offer's saved state (event "christmas_iap_bonus"), kept by the event payload
// storage. All times are device unix seconds.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/json/Record.h"
#include "remote_config/UserSegmentUtils.h"

struct ChristmasIapBonusPayload {
    // Built by the session start.
    bool isInitialized = false;
    bool startedSession = false;
    bool endedSession = false;
    // Closed early: nothing left to offer, or ended by time.
    bool isClosedSession = false;
    // End of the event's cycle.
    int64_t endEventUnixTime = 0;
    // The latest device time the offer has seen; only ever raised.
    int64_t lastLoginUnixTime = 0;
    // End of the current package's window.
    int64_t expiredOfferUnixTime = 0;
    // Automatic showings still due besides the daily one; each lowers it (it may go below 0), a new
    // package window raises it back to at least 1.
    int32_t countShowPopup = 0;
    // Ids of the packages bought this session, in purchase order.
    std::vector<int32_t> purchased;
    // The package on offer; -1: none.
    int32_t currentPackageId = -1;
    // The player's segment, fixed when the session starts.
    UserSegmentType offerSegment{};
    // The home flow already opened the popup today.
    bool dailyOpenPopup = false;

    bool IsPurchased(int32_t packageId) const {
        return std::find(purchased.begin(), purchased.end(), packageId) != purchased.end();
    }
    bool IsExpiredOffer() const { return lastLoginUnixTime >= expiredOfferUnixTime; }
    // The last 3 seconds of the cycle count as ended, so no package is taken into them.
    bool EndSessionByTime() const { return lastLoginUnixTime >= endEventUnixTime - 3; }
    bool IsPackageValidate() const { return currentPackageId > 0; }
    // The device clock has not gone back below the latest time the offer saw.
    bool IsValidLoginTime(int64_t now) const { return lastLoginUnixTime <= now; }
};
PLATFORM_RECORD(ChristmasIapBonusPayload, isInitialized, startedSession, endedSession, isClosedSession,
                endEventUnixTime, lastLoginUnixTime, expiredOfferUnixTime, countShowPopup, purchased,
                currentPackageId, offerSegment, dailyOpenPopup)
