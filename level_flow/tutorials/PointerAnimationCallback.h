#pragma once
// On the hand pointer template: its hold animation makes the target piece look held and released.
#include "platform/engine/GameObject.h"

class RuviPart;

class PointerAnimationCallback : public platform::Behaviour {
  public:
    platform::Ref<RuviPart> targetPart;
    bool disable = false;

    // Animation events of the pointer's hold; both do nothing without a target or while disabled.
    void OnHoldStart();
    void OnHoldEnd();
};
