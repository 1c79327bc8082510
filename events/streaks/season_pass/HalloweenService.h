#pragma once
// The Halloween candy feature. Only the grant the common reward path calls is here; the
// feature's payload (candies, session, unlock and time-cheat state) comes with the Halloween
// feature.
#include <cstdint>
#include <string>

// The feature's saved state (least form: the candies the level-win grant adds to).
struct HalloweenPayload {
    int32_t candies = 0;
};

class HalloweenService {
  public:
    // Adds candies while the feature is unlocked and earning is possible, tracks
    // "halloween_candy" and saves. The feature cannot be unlocked without its payload, so for now
    // a grant does nothing.
    static void AddCandies(int32_t, const std::string&) {}

    // Least form of the feature's entry points the level-win grants call. No payload is stored
    // before the Halloween feature exists, so FindPayload answers none and the rest follows from
    // that: no earning, stage 0, nothing to track or save.
    static HalloweenPayload* FindPayload() { return nullptr; }
    // True on a clock rollback; no payload, no check (false).
    static bool RefreshTimeCheatState(HalloweenPayload* /*payload*/) { return false; }
    // Enabled, joined and inside the event window by trusted time: never without a payload.
    static bool CanEarnCandiesNow(const HalloweenPayload* /*payload*/) { return false; }
    static int32_t CurrentStage() { return 0; }
    // Sends the analytics steps of the candies earned between the two counts: nothing to send
    // before the feature's analytics steps exist.
    static void TrackCandySteps(int32_t /*before*/, int32_t /*after*/) {}
    static void SavePayload(const HalloweenPayload* /*payload*/) {}
};
