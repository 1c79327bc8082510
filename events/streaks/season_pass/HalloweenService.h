#pragma once
// The Halloween candy feature. Only the grant the common reward path calls is here; the
// feature's payload (candies, session, unlock and time-cheat state) comes with the Halloween
// feature.
#include <cstdint>
#include <string>

class HalloweenService {
  public:
    // Adds candies while the feature is unlocked and earning is possible, tracks
    // "halloween_candy" and saves. The feature cannot be unlocked without its payload, so for now
    // a grant does nothing.
    static void AddCandies(int32_t, const std::string&) {}
};
