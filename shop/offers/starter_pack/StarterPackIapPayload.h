#pragma once
// The starter pack's saved session state (event "starterpack_option"), kept by the event payload
// storage.
#include <cstdint>

#include "platform/json/Record.h"

struct StarterPackIapPayload {
    // One of the packs was bought.
    bool purchased = false;
    // The offer is over: bought, or its last chance used after the 48 hours.
    bool closeSession = false;
    // Opening time + 48 hours, device unix seconds.
    int64_t endEventUnixTime = 0;
    // The latest device time seen.
    int64_t lastLoginUnixTime = 0;
    bool firstOpenPopup = false;
    // The automatic showing of the current local day happened; the login of a new day clears it.
    bool dailyOpenPopup = false;
    // Price point of the small pack (0, 1 or 2).
    int32_t firstPackId = 0;
    // One more showing after the 48 hours is still owed.
    bool hasLastChance = false;

    // The 48 hours are over on the device clock.
    bool IsRealtimeEndSession(int64_t nowUnixSeconds) const { return nowUnixSeconds >= endEventUnixTime; }
};
PLATFORM_RECORD(StarterPackIapPayload, purchased, closeSession, endEventUnixTime, lastLoginUnixTime, firstOpenPopup,
                dailyOpenPopup, firstPackId, hasLastChance)
