#pragma once
// Keeps an interface element over a world object as a camera shows it: every frame, while the
// element is active, it moves to the object's screen point (the object's position plus a world
// offset), taken into its parent rectangle. Used for labels of the play area that live on the
// screen's canvas, such as the countdown under the bonus box.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace platform {
class Camera;
class Transform;
}  // namespace platform

class WorldAnchorFollow : public platform::Behaviour {
  public:
    platform::Ref<platform::Transform> target;
    platform::Ref<platform::Camera> worldCamera;
    platform::Vector3 worldOffset{0, 0, 0};

    // Moves the element now; nothing without a target, a camera or a parent rectangle.
    void Follow();
    void LateUpdate() override { Follow(); }
};
