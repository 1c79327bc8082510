#pragma once
// The saved state of the Black Friday deals (event "black_friday"), kept by the event payload
// storage. Times are unix seconds of the device clock.
#include <cstdint>
#include <string>

#include "platform/json/Record.h"

struct BlackFridayPayload {
    // A deal's window ends this many seconds early, so a countdown at 0 never offers a purchase.
    static constexpr int64_t EndSlackSeconds = 10;

    bool isInitialized = false;
    bool firstOpenBlackFridayDealPopup = false;
    bool firstOpenSamePriceBiggerPrizePopup = false;
    bool joinedSession = false;
    bool startedSession = false;
    // No deal can be bought once set.
    bool endedSession = false;
    // The latest device time seen; never lowered, so a clock set back cannot reopen a window.
    int64_t lastLoginUnixTime = 0;
    int64_t endBlackFridayDealUnixTime = 0;
    int64_t endSamePriceBiggerPrizeUnixTime = 0;
    // A recorded package purchase; while set, only a pending free reward can be taken.
    std::string packagePurchase;
    // 0 not bought, 1 bought with the free reward pending, 2 or more finished.
    int32_t blackFridayDealBoughtCount = 0;
    int32_t samePriceBiggerPrizeBoughtCount = 0;

    bool EndBlackFridayDealSessionByTime() const { return lastLoginUnixTime >= endBlackFridayDealUnixTime - EndSlackSeconds; }
    bool EndSamePriceBiggerPrizeSessionByTime() const {
        return lastLoginUnixTime >= endSamePriceBiggerPrizeUnixTime - EndSlackSeconds;
    }
    bool BlackFridayDealHasFreeReward() const { return blackFridayDealBoughtCount == 1; }
    bool IsBlackFridayDealFinished() const { return blackFridayDealBoughtCount > 1; }
    bool IsSamePriceBiggerPrizeFinished() const { return samePriceBiggerPrizeBoughtCount > 2; }
    bool IsValidLoginTime(int64_t deviceNow) const { return deviceNow >= lastLoginUnixTime; }
    // The same against the device clock now.
    bool IsValidLoginTime() const;
};

PLATFORM_RECORD(BlackFridayPayload, isInitialized, firstOpenBlackFridayDealPopup, firstOpenSamePriceBiggerPrizePopup,
                joinedSession, startedSession, endedSession, lastLoginUnixTime, endBlackFridayDealUnixTime,
                endSamePriceBiggerPrizeUnixTime, packagePurchase, blackFridayDealBoughtCount,
                samePriceBiggerPrizeBoughtCount)
