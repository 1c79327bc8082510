#pragma once
// A small decoration object placed on a piece in a level template. The piece's dissolve drops it
// when the dissolve passes its height: it leaves the model for the level's decoration root, is
// thrown outwards under physics and is destroyed once it has left the screen.
#include <cstdint>

#include "platform/engine/GameObject.h"

namespace platform {
class Rigidbody;
}
class RuviPart;

class RuviDecoration : public platform::Behaviour {
  public:
    float minEjectionForce = 6.f;
    float maxEjectionForce = 8.f;
    float spreadAngle = 5.f;  // degrees
    float margin = 0.1f;      // viewport units past the screen's edge before it is destroyed
    // Set by the first drop.
    bool isDropping = false;
    // The model's transform (the level manager's model when not set).
    platform::Ref<platform::Transform> rootModelPart;
    // The piece it sits on, and its rigid body (looked up when it wakes).
    platform::Ref<RuviPart> parentPart;
    platform::Ref<platform::Rigidbody> rb;

    // Called by the dissolve of its piece: throws it off the model. A template that gave the
    // decoration no rigid body gets one here, so the throw always happens.
    void Drop();

    int32_t DropCount() const { return dropCount_; }

    void Awake() override;

  private:
    int32_t dropCount_ = 0;
};
