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
    // The missions' level counters: when the missions can track progress, add to the hard levels
    // won / the first-try wins, send "thanksgiving_event_level_" / "thanksgiving_event_first_try_"
    // with the new total, and save. Least form: the counters live in the event's payload, which
    // comes with the seasonal events; until then CanTrackProgress is false and nothing is counted.
    static void OnCompleteHardLevel(int32_t amount);
    static void OnWinLevelFirstTry(int32_t amount);
    // The missions' booster counter (a booster the player used in a level), same least form.
    static void OnUseBooster(int32_t amount);
    // Raised on every call of OnCollectCoins, before anything else happens.
    static inline platform::Event<int32_t> OnCollectCoinsCalled;
};

// A win counts as a first-try win when no loss of the level is left after compensation.
class ThanksGivingFirstTryWinRule {
  public:
    static bool IsFirstTryWin(int32_t lossesAfterCompensation) { return lossesAfterCompensation < 1; }
};
