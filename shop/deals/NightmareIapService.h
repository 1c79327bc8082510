#pragma once
// The Nightmare event's purchase deals. Only the double-token boost the common reward path calls
// is here; the deals, their sale cycle and the payload that holds the boost's end come with the
// special purchase deals.
#include "platform/time/TimeSpan.h"

class NightmareIapService {
  public:
    // Extends the double-token boost from now, or from its running end, by the duration, and
    // saves. The boost's end is kept in the deals' payload, which does not exist yet: nothing.
    static void ActivateDoubleToken(platform::TimeSpan) {}
};
