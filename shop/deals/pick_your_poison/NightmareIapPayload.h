#pragma once
// The pick-your-poison pack's saved record (event "nightmare_iap", key "event_nightmare_iap"),
// kept by the event payload storage. Field order is the stored JSON's order. The two local
// dates are "yyyy-MM-dd" texts; an empty text stands for none.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/json/Record.h"

struct NightmareIapPayload {
    // Unix seconds of the sale window's start the cycle fields below belong to.
    int64_t cycleStartUnix = 0;
    int32_t purchasedCount = 0;
    // The current pick, slot indices in the order picked.
    std::vector<int32_t> selected;
    // The pick frozen when a purchase starts; emptied once that purchase is granted.
    std::vector<int32_t> pendingSelection;
    bool firstAutoPopupShown = false;
    // Nightmare levels played when the first automatic popup showed; -1 when none.
    int32_t firstAutoPopupNightmareKey = -1;
    std::string firstAutoPopupLocalDate;
    std::string lastArrivalPopupLocalDate;
    // End of the double-token boost, unix seconds; 0 when never granted. Only grows.
    int64_t doubleTokenEndUnix = 0;
};
PLATFORM_RECORD(NightmareIapPayload, cycleStartUnix, purchasedCount, selected, pendingSelection, firstAutoPopupShown,
                firstAutoPopupNightmareKey, firstAutoPopupLocalDate, lastArrivalPopupLocalDate, doubleTokenEndUnix)

// Stored by number.
enum class NightmareIapAutoPopupReason : int32_t {
    None = 0,
    FirstTime = 1,
    NightmareArrival = 2,
};
