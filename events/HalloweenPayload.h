#pragma once
// The Halloween candy feature's saved record: a plain record the home screen reads as well as the
// feature.
#include <cstdint>
#include <vector>

// The feature's saved state (least form: the candies the level-win grant adds to and the session
// fields the home screen reads; the feature stores it).
struct HalloweenPayload {
    int32_t candies = 0;
    bool joinedSession = false;
    bool startedSession = false;
    bool endedSession = false;
    int64_t endEventUnixTime = 0;
    int64_t lastLoginUnixTime = 0;
    // The stages whose rewards were claimed.
    std::vector<int32_t> claimed;
};
