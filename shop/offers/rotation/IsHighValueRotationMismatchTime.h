#pragma once
// Passes when the high-value rotating boost pack has seen the device clock set back; guard buttons
// use it to show the mismatch tooltip instead of buying. Asking changes nothing.
#include "framework/bases/MonoCondition.h"

class IsHighValueRotationMismatchTime : public MonoCondition {
  public:
    bool Check() override;
};
