#pragma once
// The daily interstitial count toward the no-ads offer, stored inside the player record as
// "dailyNoAdsProgress". Only the record is here; its daily operations come with the ads.
#include <cstdint>
#include <string>

#include "platform/json/Record.h"

struct DailyNoAdsProgress {
    static constexpr int32_t CurrentStateVersion = 1;

    int32_t stateVersion = CurrentStateVersion;
    std::string deviceDate;  // "yyyyMMdd"
    int32_t count = 0;
    int32_t nextThreshold = 0;
    bool pending = false;
    bool hasShownOfferToday = false;
};
PLATFORM_RECORD(DailyNoAdsProgress, stateVersion, deviceDate, count, nextThreshold, pending,
                hasShownOfferToday)
