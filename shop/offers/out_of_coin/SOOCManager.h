#pragma once
// The super out-of-coins offers' scene manager. Least form: only the unlock level the home entry
// joins the three "super_out_of_coins_*" events at. The offers themselves come with the offer
// events (their switch, EventService::IsSuperOutOfCoinsEnabled, answers false until then).
#include <cstdint>

class SOOCManager {
  public:
    // Template setting of the manager; the default until the offers' configuration exists.
    static inline int32_t levelStartEnableSOOC = 20;
};
