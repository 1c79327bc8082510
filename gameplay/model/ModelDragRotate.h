#pragma once
// Turns the level's model by one-finger drags and spins it slowly once nobody has touched the
// screen for a while. It sits on the level root and stands still until the level manager allows
// it after the intro (EnableAutoRotate): until then drags only move the target, and allowing it
// drops them, so the model never jumps.
//
// A drag of d pixels turns the model by -d.x * rotationSpeed degrees about the camera's up and
// d.y * rotationSpeed degrees about its right, both in world space after the turns so far. The
// model follows its target by a slerp each frame.
#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace platform {
class Camera;
class Finger;
}  // namespace platform
class GameConfig;

class ModelDragRotate : public platform::Behaviour {
  public:
    // Tuning, copied from the level manager's GameConfig at creation (the values below are that
    // asset type's defaults, kept only where no level manager exists: tools and tests).
    float rotationSpeed = 0.36f;   // degrees per pixel of drag
    float autoRotateSpeed = 10.f;  // degrees per second of the idle spin
    float idleDelay = 3.f;         // seconds without touch before the spin starts
    float smoothing = 15.f;        // rate of the slerp towards the target

    // The main camera, looked up at creation; its up and right are the axes of a drag.
    platform::Ref<platform::Camera> mainCamera;

    void EnableAutoRotate(bool value);
    bool IsDragging() const { return isDragging; }
    bool AllowAutoRotate() const { return allowAutoRotate; }

    platform::Quaternion TargetRotation() const { return targetRotation; }
    int DraggingFingerIndex() const { return draggingFingerIndex; }
    float IdleTimer() const { return idleTimer; }
    bool AutoRotating() const { return autoRotating; }
    float AutoAngle() const { return autoAngle; }
    // Copies the four tuning values from a configuration.
    void ApplyConfig(const GameConfig& config);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void HandleFingerDown(platform::Finger* finger);
    void HandleFingerUp(platform::Finger* finger);
    void HandleFingerUpdate(platform::Finger* finger);

  private:
    platform::Quaternion targetRotation{1, 0, 0, 0};
    bool isDragging = false;
    int draggingFingerIndex = -1;
    float idleTimer = 0.f;
    bool autoRotating = false;
    float autoAngle = 0.f;
    platform::Quaternion autoBaseRotation{1, 0, 0, 0};
    bool allowAutoRotate = false;
};
