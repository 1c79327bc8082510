#pragma once
// The Dazzling Drop offer's saved session state (event "dazzling_drop"), kept by the event payload
// storage.
#include <cstdint>

#include "platform/json/Record.h"

struct DazzlingDropPayload {
    int32_t currentGroupStage = 0;
    bool isInitialized = false;
    bool startedSession = false;
    bool endedSession = false;
    bool firstOpenPopup = false;
    // The automatic showing of the current local day happened; the login of a new day clears it.
    bool dailyOpenPopup = false;
    int64_t lastLoginUnixTime = 0;
    int64_t endEventUnixTime = 0;
    // -1: no reward stage.
    int32_t currentRewardStage = -1;
    int32_t currentIapStage = 0;
    bool isFreeSpin = false;
};
PLATFORM_RECORD(DazzlingDropPayload, currentGroupStage, isInitialized, startedSession, endedSession, firstOpenPopup,
                dailyOpenPopup, lastLoginUnixTime, endEventUnixTime, currentRewardStage, currentIapStage, isFreeSpin)
