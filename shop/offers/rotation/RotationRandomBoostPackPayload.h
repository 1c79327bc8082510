#pragma once
// A rotating boost pack's saved state, one per rotation, under the rotation's event id.
#include <cstdint>

#include "platform/json/Record.h"

struct RotationRandomBoostPackPayload {
    // The rotation has started; once set it is never cleared.
    bool isActive = false;
    int32_t currentActivePackageIndex = -1;
    int32_t nextActivePackageIndex = -1;
    int64_t endCurrentPackageUnixTime = 0;
    int64_t endUserResetTime = 0;
    // The moment the live package was enabled, device unix seconds.
    int64_t startTimeActiveEvent = 0;
    int32_t currentNumberShowPopUp = 0;
    int32_t packageUserSegment = -1;
    int32_t currentAvailableTimeToBuy = 1;
    int32_t currentStreakIndexBuy = -1;

    // The three-step ladder has steps 0 to 2 only: a higher step is ignored.
    void SetCurrentStreakIndexBuy(int32_t value) {
        if (value > 2) return;
        currentStreakIndexBuy = value;
    }
};
PLATFORM_RECORD(RotationRandomBoostPackPayload, isActive, currentActivePackageIndex, nextActivePackageIndex,
                endCurrentPackageUnixTime, endUserResetTime, startTimeActiveEvent, currentNumberShowPopUp,
                packageUserSegment, currentAvailableTimeToBuy, currentStreakIndexBuy)
