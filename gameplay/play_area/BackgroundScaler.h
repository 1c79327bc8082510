#pragma once
// Scales the background sprite of its object once, at start, so that it covers the whole view of
// an orthographic camera (it may overflow on one axis). Later screen changes are not followed.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class Camera;
}

class BackgroundScaler : public platform::Behaviour {
  public:
    platform::Ref<platform::Camera> backgroundCamera;
    bool scaled = false;

    void ScaleToFit();
    void Start() override { ScaleToFit(); }
};
