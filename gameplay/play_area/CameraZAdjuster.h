#pragma once
// Moves its camera back once, at start, on portrait screens narrower than 9:16, in proportion, so
// that the play area stays in view; wider screens keep the default distance.
#include "platform/engine/Component.h"

class CameraZAdjuster : public platform::Behaviour {
  public:
    float defaultZ = -10.f;
    // Width over height of a 9:16 portrait screen.
    float defaultAspect = 0.5625f;

    void Adjust();
    void Start() override { Adjust(); }
};
