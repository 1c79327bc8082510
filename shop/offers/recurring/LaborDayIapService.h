#pragma once
// The labour-day one-plus-one offer ("laborday_1plus1"), which takes the one-plus-one offer's
// place in its window: the home screen and the one-plus-one offer ask it which variant to use.
class LaborDayIapService {
  public:
    static constexpr const char* EventId = "laborday_1plus1";

    // True while the offer's switch is on with its remote lifecycle received, the cycle manager
    // has a window for it, and the device's local time lies within that window, both ends
    // included (the offer still holds at the very end of its last second).
    static bool IsTriggerLaborDay();
};
