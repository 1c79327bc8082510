#pragma once
// The anniversary ("birthday box") event. Only what the common reward path calls is here; the
// event's switch, payload and period come with the seasonal events.
#include <cstdint>
#include <string>

class AnniversaryService {
  public:
    // Enabled and its event period neither ended nor finished. The period lives in the event's
    // payload, which comes with the seasonal events: false until then.
    static bool IsEventActive() { return false; }
    // Adds pickaxes to the event's payload, saves and tracks. Without a payload: nothing.
    static void AddPickaxes(int32_t, const std::string&) {}
};
