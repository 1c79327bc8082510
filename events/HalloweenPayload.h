#pragma once
// The Halloween candy event's saved record (event "hallo_ween"): a plain record the home screen
// reads as well as the feature.
#include <cstdint>
#include <vector>

#include "platform/json/Record.h"

struct HalloweenPayload {
    // Candies collected in this cycle; never capped (rewards and the offer add past the last stage).
    int32_t candies = 0;
    // Set at creation; the clock-rollback check looks only at initialised records.
    bool isInitialized = false;
    bool joinedSession = false;
    // The daily home-flow step opened the event for the first time.
    bool startedSession = false;
    bool endedSession = false;
    // Unix seconds of the last clock check (trusted time where there is one).
    int64_t lastLoginUnixTime = 0;
    // Unix seconds of the cycle's end.
    int64_t endEventUnixTime = 0;
    // Claimed stage numbers. Stage 0 holds no reward, so a new record counts it claimed.
    std::vector<int32_t> claimed{0};
    // Kept for the record's shape; always 0.
    int32_t stepInStage = 0;
    // Unix seconds when the daily popup last opened; 0 never.
    int64_t lastDailyPopupUnixTime = 0;
    // Unix seconds of the feature's first show (the pumpkin popup writes it).
    int64_t firstFeatureShowUnixTime = 0;

    bool EndSessionByTime() const { return lastLoginUnixTime >= endEventUnixTime; }
};
PLATFORM_RECORD(HalloweenPayload, candies, isInitialized, joinedSession, startedSession, endedSession,
                lastLoginUnixTime, endEventUnixTime, claimed, stepInStage, lastDailyPopupUnixTime,
                firstFeatureShowUnixTime)
