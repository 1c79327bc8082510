#pragma once
// The Thanksgiving event's coin hook, called (deferred) by the player record for every positive
// coin grant. Only the entry point is here: the event's payload, switch and tracking come with
// the seasonal events, and until then the event can never track progress, so the hook does
// nothing beyond telling its observers (tests) it was called.
#include <cstdint>

#include "platform/bus/Event.h"

class ThanksGivingService {
  public:
    static void OnCollectCoins(int32_t amount);
    // Whether the event is running and may count coins; false until the event itself exists.
    static bool CanTrackProgress();
    // Raised on every call of OnCollectCoins, before anything else happens.
    static inline platform::Event<int32_t> OnCollectCoinsCalled;
};
