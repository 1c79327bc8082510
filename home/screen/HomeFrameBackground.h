#pragma once
// Puts the home background (the layout option's variant, dressed in the seasonal theme) under
// its parent on its first frame.
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

class HomeFrameBackground : public platform::Behaviour {
  public:
    platform::Ref<platform::Transform> parent;

    void Start() override;
};
