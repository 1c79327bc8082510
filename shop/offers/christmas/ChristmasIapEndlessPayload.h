#pragma once
// The Christmas endless offer's saved session state (event "christmas_iap_endless"), kept by the
// event payload storage. Only the fields the login check and the offer's readers use are here;
// the session start that fills the rest comes with the offer.
#include <cstdint>

#include "platform/json/Record.h"

struct ChristmasIapEndlessPayload {
    // Stages taken; the next stage on offer.
    int32_t currentStage = 0;
    bool startedSession = false;
    bool endedSession = false;
    bool firstOpenPopup = false;
    // The automatic showing of the current local day happened.
    bool dailyOpenPopup = false;
    // The latest device time (unix seconds) the offer has seen.
    int64_t lastLoginUnixTime = 0;
};
PLATFORM_RECORD(ChristmasIapEndlessPayload, currentStage, startedSession, endedSession, firstOpenPopup,
                dailyOpenPopup, lastLoginUnixTime)
