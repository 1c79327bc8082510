#pragma once
// Widens an orthographic camera on screens narrower than the design: the size grows by the design
// ratio over the screen's (never shrinks), so the design's width always fits.
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

namespace platform {
class Camera;
}

class CameraScale : public platform::Behaviour {
  public:
    bool calculateFromAwake = false;
    // The design width and height.
    platform::Vector2 ratioDefaultVector2{1080.f, 1920.f};
    float sizeCameraDefault = 10.8f;
    // ---- results ----
    float sizeCameraCurrent = 0.f;
    float ratioDefault = 0.f;
    float ratioReal = 0.f;
    platform::Ref<platform::Camera> currentCam;

    // sizeCameraDefault * max(design ratio / screen ratio, 1) as the camera's orthographic size. A
    // design or screen without height is logged and leaves the default size.
    void CalculateCameraSize();

    void Awake() override;
};
