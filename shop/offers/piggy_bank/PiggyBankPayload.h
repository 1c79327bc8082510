#pragma once
// The piggy bank's saved cycle state (event "piggy_bank"), kept by the event payload storage.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/json/Record.h"

struct PiggyBankPayload {
    int32_t levelWinCount = 0;
    int32_t preLevelWinCount = 0;
    // Piggy banks bought this cycle.
    int32_t iAPBoughtCount = 0;
    // Claimed stage ids.
    std::vector<int32_t> claims;
    int32_t currentSegmentPackId = -1;
    bool isUsingSegmentOption = false;
    // The analytics pack name of the last bank bought.
    std::string iapName;
    // Unix seconds at which the cycle's session ends (0: no end known, so it counts as ended).
    int64_t endTimeUnix = 0;
};
PLATFORM_RECORD(PiggyBankPayload, levelWinCount, preLevelWinCount, iAPBoughtCount, claims, currentSegmentPackId,
                isUsingSegmentOption, iapName, endTimeUnix)
