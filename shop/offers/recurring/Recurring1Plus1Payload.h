#pragma once
// The one-plus-one offer's saved session (event "recurring_1plus1", also while it runs on the
// Labor Day cycle), kept by the event payload storage. Saved fields keep this order: the end time
// is written before the start time, as players' stored texts already have it.
#include <cstdint>

#include "platform/json/Record.h"

struct Recurring1Plus1Payload {
    bool isInitialized = false;
    bool startedSession = false;
    bool endedSession = false;
    // The purchase window is over (set at the first end check after the 24 hours).
    bool isClosedSession = false;
    // End of the cycle the session belongs to (device unix seconds).
    int64_t endEventUnixTime = 0;
    int64_t startEventUnixTime = 0;
    // The latest device time the offer was evaluated at: raised, never lowered.
    int64_t lastLoginUnixTime = 0;
    // Session start + 24 h: the end of the purchase window.
    int64_t expiredOfferUnixTime = 0;
    // Package index 0 to 5, chosen from the player's spending when the session starts.
    int32_t currentPackId = -1;
    bool isPurchasePack = false;
    bool isClaimFree = false;
    bool firstOpenPopup = false;
    // The session runs on the Labor Day cycle ("laborday_1plus1").
    bool isLaborDay = false;
    // 1 card-album packages, 0 normal ones, fixed at the session's start; -1 not chosen yet.
    int32_t cardAlbumPackOption = -1;
};
PLATFORM_RECORD(Recurring1Plus1Payload, isInitialized, startedSession, endedSession, isClosedSession,
                endEventUnixTime, startEventUnixTime, lastLoginUnixTime, expiredOfferUnixTime, currentPackId,
                isPurchasePack, isClaimFree, firstOpenPopup, isLaborDay, cardAlbumPackOption)
