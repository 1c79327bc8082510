#pragma once
// The Valentine deal's saved session state (event "valentine_iap_deal"). Key order is the stored
// order; the ladder fields are described where the ladder is (ValentineIapService).
#include <cstdint>
#include <vector>

#include "platform/json/Record.h"

struct ValentineIapPayload {
    bool isInitialized = false;
    bool startedSession = false;
    bool endedSession = false;
    bool isClosedSession = false;
    int64_t endEventUnixTime = 0;
    // The latest device time the offer has seen: raised, never lowered.
    int64_t lastLoginUnixTime = 0;
    // End of the current package's own 24-hour window.
    int64_t expiredOfferUnixTime = 0;
    // Package ids bought in this session, without repeats.
    std::vector<int32_t> purchased;
    int32_t currentPackId = -1;
    // UserSegmentType as its number, fixed when the session opened.
    int32_t offerSegment = 0;
    bool firstOpenPopup = false;
    // Whale ladders run downwards once package 2 ran out unbought.
    bool isIgnoreFirstPack = false;
};
PLATFORM_RECORD(ValentineIapPayload, isInitialized, startedSession, endedSession, isClosedSession, endEventUnixTime,
                lastLoginUnixTime, expiredOfferUnixTime, purchased, currentPackId, offerSegment, firstOpenPopup,
                isIgnoreFirstPack)
