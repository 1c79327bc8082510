#pragma once
// A decoration on a surface piece that stays on the model until the whole stack under it is
// cleared (its last layer has dissolved), and is then thrown off under physics and destroyed once
// it has left the screen.
//
// When it wakes it leaves its host piece for the host's parent, keeping its place, so the host
// hiding (or being copied for its inner layers) neither hides nor copies it.
#include "gameplay/model/RuviMessages.h"
#include "platform/bus/Bus.h"
#include "platform/engine/GameObject.h"

namespace platform {
class Collider;
class Rigidbody;
}  // namespace platform

class SpecialDecor : public platform::Behaviour, public platform::IListener<RuviLastLayerCleared> {
  public:
    // The surface piece it sits on (found above it in the hierarchy when it wakes).
    platform::Ref<RuviPart> hostPart;
    float launchForce = 5.f;
    // The model's transform: the level manager's model when it starts.
    platform::Ref<platform::Transform> rootModelPart;
    float margin = 0.1f;  // viewport units past the screen's edge before it is destroyed
    bool isDropping = false;

    // Thrown off the model. A decoration without a rigid body gets one, so the throw happens.
    void Drop();

    void React(const RuviLastLayerCleared& message) override;

    platform::Collider* collider() const { return _collider.Get(); }
    platform::Rigidbody* rigidbody() const { return rb.Get(); }

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    platform::Ref<platform::Collider> _collider;
    platform::Ref<platform::Rigidbody> rb;
};
