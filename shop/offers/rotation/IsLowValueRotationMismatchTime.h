#pragma once
// Passes when the low-value rotating boost pack has seen the device clock set back; guard buttons
// use it to show the mismatch tooltip instead of buying. Asking changes nothing.
#include "framework/bases/MonoCondition.h"

class IsLowValueRotationMismatchTime : public MonoCondition {
  public:
    bool Check() override;
};
