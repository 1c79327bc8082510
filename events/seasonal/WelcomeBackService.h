#pragma once
// The returning-player service as the analytics layer reads it. Only the clock is here; the
// visit, the claim and their saves come with the seasonal events.
#include <cstdint>

class WelcomeBackService {
  public:
    // The trusted current time as Unix seconds (the device clock until trusted time arrives).
    static int64_t Now();
};
