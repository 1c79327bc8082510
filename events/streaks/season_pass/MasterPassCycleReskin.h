#pragma once
// The one routine behind both pass migrations (Summer, Halloween): a running main-pass cycle
// takes the skin the month rule now gives its configured window, when the skin's switch is on.
#include <cstdint>

struct MasterPassPayload;

class MasterPassCycleReskin {
  public:
    using DecideFn = bool (*)(int32_t payloadEventId, bool remoteEnabled, int32_t resolvedEventId);
    using ApplyFn = void (*)(MasterPassPayload* payload, int32_t eventId);

    // Re-skins the stored pass record when decide says so, saves it and raises the profile
    // change; answers whether it did. Nothing without a record or the event cycle manager, for a
    // record pending its end settlement, with the switch off, before the player joined
    // "master_pass", or without a configured window of the present time.
    static bool Reconcile(const char* remoteConfigKey, DecideFn decide, ApplyFn apply);
};
