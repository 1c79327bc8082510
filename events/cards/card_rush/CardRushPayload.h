#pragma once
// The saved session records of the two card rush variants, kept by the event payload store under
// "event_card_rush" and "event_card_rush_bd". Field order is the stored JSON's order.
//
// Window bounds are UTC ticks (100 ns since 0001-01-01 UTC); the key is "{id}_{startTicks}_{endTicks}".
// lastValidLoginUnixTime is the clock guard: the last time, in Unix seconds, the game saw a clock it
// accepts (0: none yet).
#include <cstdint>
#include <string>

#include "platform/json/Record.h"

struct CardRushPayload {
    static constexpr const char* PayloadId = "card_rush";

    bool sessionActive = false;
    // Opened and not yet announced to the player: the More flag waits for the announcement.
    bool sessionJustStarted = false;
    std::string sessionWindowKey;
    int64_t sessionStartUtcTicks = 0;
    int64_t sessionEndUtcTicks = 0;
    int32_t weekNumber = 0;
    int64_t lastValidLoginUnixTime = 0;
};
PLATFORM_RECORD(CardRushPayload, sessionActive, sessionJustStarted, sessionWindowKey, sessionStartUtcTicks,
                sessionEndUtcTicks, weekNumber, lastValidLoginUnixTime)

struct CardRushBirthdayPayload {
    static constexpr const char* PayloadId = "card_rush_bd";

    bool sessionActive = false;
    bool sessionJustStarted = false;
    std::string sessionWindowKey;
    int64_t sessionStartUtcTicks = 0;
    int64_t sessionEndUtcTicks = 0;
    int64_t lastValidLoginUnixTime = 0;
};
PLATFORM_RECORD(CardRushBirthdayPayload, sessionActive, sessionJustStarted, sessionWindowKey, sessionStartUtcTicks,
                sessionEndUtcTicks, lastValidLoginUnixTime)
