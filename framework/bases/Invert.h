#pragma once
// The opposite of another condition. The inner condition is asked once per check, so its side
// effects happen exactly as often as this one is asked.
#include "framework/bases/MonoCondition.h"
#include "platform/engine/Object.h"

class Invert : public MonoCondition {
  public:
    // Set on the template. Missing: an error is logged and the answer is false, so a guard built
    // on a broken template never lets its action through.
    platform::Ref<MonoCondition> condition;

    bool Check() override;
};
