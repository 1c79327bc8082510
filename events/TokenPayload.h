#pragma once
// Least form of the token collection's saved record: only the fields the cycle manager reads; the token collection completes it.
// Saved as the payload of "token_collection".
#include <cstdint>

#include "platform/json/Record.h"

struct TokenPayload {
    // The token collection's first popup has been shown.
    bool firstOpenPopup = false;
    // The player may use the event before its stored window starts.
    bool allowPreStartAccess = false;
    int32_t uiLastAnimatedStage = 0;
    // The end popup of this cycle has been shown (saved before showing, so it shows once).
    bool endPopupShown = false;
};
PLATFORM_RECORD(TokenPayload, firstOpenPopup, allowPreStartAccess, uiLastAnimatedStage, endPopupShown)
