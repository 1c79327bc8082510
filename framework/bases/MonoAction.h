#pragma once
// An action as a scene component, so designers attach one to a button on its template and
// features subclass it.
#include "framework/bases/IAction.h"
#include "platform/engine/Component.h"

class MonoAction : public platform::Behaviour, public IAction {
  public:
    void Execute() override = 0;
};
