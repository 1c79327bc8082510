#pragma once
// The piggy bank's saved session (event "piggy_bank"), kept by the event payload storage. Field
// order is the stored JSON's order.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/json/Record.h"

struct PiggyBankPayload {
    // Level wins counted in this session, and the part of them the popup's bars already show.
    int32_t levelWinCount = 0;
    int32_t preLevelWinCount = 0;
    // Piggy banks bought this session; the stages can be claimed from 1 on.
    int32_t iAPBoughtCount = 0;
    // The bought product's pack name: the prefix of the claim placements.
    std::string iapName;
    // Claimed stage ids, in claim order, each once.
    std::vector<int32_t> claims;
    // The last popup show as a round-trip ("o") text.
    std::string lastShowPopupDate;
    bool endedSession = false;
    // Unix seconds: the session start (raised by the follow-up step, never lowered) and the cycle end.
    int64_t lastLoginUnixTime = 0;
    int64_t endEventUnixTime = 0;
    int32_t numberOfFinisedStagesShowLastTime = 0;
    // The stage set chosen by segment; -1 is the default set.
    int32_t currentSegmentPackId = -1;
    bool isUsingSegmentOption = false;

    // The stored login has reached the cycle end, less its last 3 seconds.
    bool EndSessionByTime() const { return lastLoginUnixTime >= endEventUnixTime - 3; }
};
PLATFORM_RECORD(PiggyBankPayload, levelWinCount, preLevelWinCount, iAPBoughtCount, iapName, claims, lastShowPopupDate,
                endedSession, lastLoginUnixTime, endEventUnixTime, numberOfFinisedStagesShowLastTime,
                currentSegmentPackId, isUsingSegmentOption)
