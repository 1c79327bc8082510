#pragma once
// Corrects a world object's height once for the camera's zoom: placed for a camera of
// referenceOrthoSize, it keeps the same share of the view at the camera's actual size.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class Camera;
}

class ScaleRelativeY : public platform::Behaviour {
  public:
    float referenceOrthoSize = 5.f;
    platform::Ref<platform::Camera> _cam;

    void Awake() override;
    void Start() override;

  private:
    float startY_ = 0.f;
    bool hasStartY_ = false;
};
