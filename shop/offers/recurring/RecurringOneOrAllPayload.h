#pragma once
// The one-or-all offer's saved session (event "recurring_1_or_all"), kept by the event payload
// storage.
#include <cstdint>

#include "platform/json/Record.h"

struct RecurringOneOrAllPayload {
    bool isInitialized = false;
    bool startedSession = false;
    // The session ended after its cycle's end.
    bool endedSession = false;
    // A purchase closed the offer.
    bool isClosedSession = false;
    int64_t startEventUnixTime = 0;
    // End of the cycle the session belongs to (device unix seconds).
    int64_t endEventUnixTime = 0;
    // The latest device time the offer was evaluated at: raised, never lowered.
    int64_t lastLoginUnixTime = 0;
    // Session start + 24 h: the end of the purchase window.
    int64_t expiredOfferUnixTime = 0;
    // Package index 0 to 5, chosen from the player's tier when the session starts.
    int32_t currentPackId = 0;
    bool firstOpenPopup = false;
    // The session uses the card-album packages, fixed at its start.
    bool isShowRewardCA = false;
};
PLATFORM_RECORD(RecurringOneOrAllPayload, isInitialized, startedSession, endedSession, isClosedSession,
                startEventUnixTime, endEventUnixTime, lastLoginUnixTime, expiredOfferUnixTime, currentPackId,
                firstOpenPopup, isShowRewardCA)
