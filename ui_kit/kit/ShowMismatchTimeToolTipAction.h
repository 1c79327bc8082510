#pragma once
// Tells the player that the device's date and time look wrong: the localized
// "EVENT_MISMATCH_DATE_TIME" text as a tooltip for 3 seconds. Attached to guard buttons as their
// failure action; nothing calls it directly.
#include "framework/bases/MonoAction.h"

class ShowMismatchTimeToolTipAction : public MonoAction {
  public:
    static constexpr const char* Term = "EVENT_MISMATCH_DATE_TIME";
    static constexpr float DurationSeconds = 3.f;

    void Execute() override;
};
