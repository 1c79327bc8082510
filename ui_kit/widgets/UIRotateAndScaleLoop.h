#pragma once
// A spinning, pulsing decoration (a glow behind a reward): turns about z and breathes its uniform
// scale between minScale and maxScale, on game time.
#include "platform/engine/Component.h"

class UIRotateAndScaleLoop : public platform::Behaviour {
  public:
    float rotateSpeed = 90.f;  // degrees per second
    float minScale = 1.f;
    float maxScale = 1.2f;
    float scaleSpeed = 1.f;  // scale units per second
    bool scalingUp = true;

    void Update() override;
};
