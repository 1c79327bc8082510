#pragma once
// The Christmas endless offer's saved session state (event "christmas_iap_endless"), kept by the
// event payload storage. Field order is the stored order.
#include <cstdint>

#include "platform/json/Record.h"

struct ChristmasIapEndlessPayload {
    // Snowflakes collected in this session.
    int32_t token = 0;
    // Stages taken; the next stage on offer is the stage list entry at this position.
    int32_t currentStage = 0;
    bool isInitialized = false;
    bool startedSession = false;
    bool endedSession = false;
    bool firstOpenPopup = false;
    // The automatic showing of the current local day happened.
    bool dailyOpenPopup = false;
    // The latest device time (unix seconds) the offer has seen; only moves forward.
    int64_t lastLoginUnixTime = 0;
    // End of the event's cycle, unix seconds.
    int64_t endEventUnixTime = 0;

    // The last 3 seconds of the cycle count as ended.
    bool EndSessionByTime() const { return lastLoginUnixTime >= endEventUnixTime - 3; }
    // Strict, unlike the bonus and wishlist payloads: a click within the same second as the last
    // recorded login counts as a clock set back.
    bool IsValidLoginTime(int64_t nowUnixSeconds) const { return lastLoginUnixTime < nowUnixSeconds; }
};
PLATFORM_RECORD(ChristmasIapEndlessPayload, token, currentStage, isInitialized, startedSession, endedSession,
                firstOpenPopup, dailyOpenPopup, lastLoginUnixTime, endEventUnixTime)
