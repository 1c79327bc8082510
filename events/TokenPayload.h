#pragma once
// The token collection's saved record of one cycle (payload of "token_collection").
#include <cstdint>

#include "platform/json/Record.h"

struct TokenPayload {
    // Tokens collected in this cycle, kept within 0 .. the last threshold.
    int32_t totalTokens = 0;
    // How many cumulative thresholds totalTokens has met.
    int32_t currentStage = 0;
    // The start popup of this cycle was shown and closed.
    bool firstOpenPopup = false;
    // The end popup of this cycle has been shown (saved before showing, so it shows once).
    bool endPopupShown = false;
    // The player may use the event before its stored window starts.
    bool allowPreStartAccess = false;
    // The threshold table the totals refer to: 3 the current configuration; 0, 1 and 2 older
    // tables. A record made empty (or written before the field existed) reads 0.
    int32_t thresholdVersion = 0;
    // What the home bar has shown so far: the total and the stages paid out.
    int32_t uiLastAnimatedTotal = 0;
    int32_t uiLastAnimatedStage = 0;
};
PLATFORM_RECORD(TokenPayload, totalTokens, currentStage, firstOpenPopup, endPopupShown, allowPreStartAccess,
                thresholdVersion, uiLastAnimatedTotal, uiLastAnimatedStage)
