#pragma once
// One anniversary session, saved through the event framework under "birthday_box".
#include <cstdint>

#include "platform/json/Record.h"

struct AnniversaryPayload {
    bool isInitialized = false;
    bool startedSession = false;
    bool endedSession = false;
    // The start popup has started the board.
    bool startedMinigame = false;
    // Creation time, then the latest end-of-session check; only ever moved forward.
    int64_t lastLoginUnixTime = 0;
    // The end of the cycle the session was made for.
    int64_t endEventUnixTime = 0;
    // Stopped without ending (no year lock, progress kept).
    bool finishSession = false;
    // Kept in the saved form; nothing reads it.
    bool isNewFirstStage = false;

    bool EndSessionByTime() const { return lastLoginUnixTime >= endEventUnixTime - 3; }
};
PLATFORM_RECORD(AnniversaryPayload, isInitialized, startedSession, endedSession, startedMinigame, lastLoginUnixTime,
                endEventUnixTime, finishSession, isNewFirstStage)
