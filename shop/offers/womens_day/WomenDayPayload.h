#pragma once
// The women's-day gift's saved session state (event "blooming_iap_gift"). Key order is the stored
// order; the ladder fields are described where the ladder is (WomenDayService).
#include <cstdint>

#include "platform/json/Record.h"

struct WomenDayPayload {
    bool isInitialized = false;
    bool startedSession = false;
    bool endedSession = false;
    bool isClosedSession = false;
    int64_t endEventUnixTime = 0;
    // The latest device time the offer has seen: raised, never lowered.
    int64_t lastLoginUnixTime = 0;
    int64_t expiredOfferUnixTime = 0;
    // Ladder level of the paid pack; -1 once the paid side is done.
    int32_t packageId = 0;
    // Ladder level of the free pack; -1 once the free side is done.
    int32_t freeId = 0;
    // Purchases of the current paid pack, 0 to 2.
    int32_t buyPackNum = 0;
    // Free packs earned and not yet claimed.
    int32_t freePackAvailable = 0;
    bool isPurchasePack = false;
    // Free packs claimed on the current free level, 0 to 2.
    int32_t freePackNum = 0;
    bool firstOpenPopup = false;
    // UserSegmentType as its number, fixed when the session opened.
    int32_t segmentType = 0;
};
PLATFORM_RECORD(WomenDayPayload, isInitialized, startedSession, endedSession, isClosedSession, endEventUnixTime,
                lastLoginUnixTime, expiredOfferUnixTime, packageId, freeId, buyPackNum, freePackAvailable,
                isPurchasePack, freePackNum, firstOpenPopup, segmentType)
