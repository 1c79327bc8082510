#pragma once
// A condition as a scene component, so designers attach one to a button on its template and
// features subclass it.
#include "framework/bases/ICondition.h"
#include "platform/engine/Component.h"

class MonoCondition : public platform::Behaviour, public ICondition {
  public:
    bool Check() override = 0;
};
