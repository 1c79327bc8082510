#pragma once
// Pinch scaling of an object, and the scale limits that go with it.
//
// PinchScale multiplies its object's local scale by the pinch of the held fingers each
// frame (in its Update, after the hub has stepped them); disabling the component stops
// it. ConstrainScale keeps the local scale of its object between a minimum and a maximum,
// axis by axis, in LateUpdate; a PinchScale on the same object applies those limits at
// once, so a pinch never overshoots them even for a frame.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace platform {

class ConstrainScale : public Behaviour {
  public:
    Vector3 minimumScale{0.5f, 0.5f, 0.5f};
    Vector3 maximumScale{2.f, 2.f, 2.f};

    // The scale brought within the limits, axis by axis. A minimum above its maximum wins.
    Vector3 Clamp(Vector3 scale) const;
    void LateUpdate() override;
};

class PinchScale : public Behaviour {
  public:
    // Fingers that went down on the user interface do not pinch the world.
    bool ignoreStartedOverGui = true;
    // Fingers now over the user interface do not count either.
    bool ignoreIfOverGui = false;
    // Exactly this many held fingers pinch (0: any number from two up).
    int requiredFingerCount = 0;
    // The frame's pinch factor is raised to this power: 0 freezes, 2 doubles the effect.
    float sensitivity = 1.f;

    // The factor the last frame applied (1 when nothing pinched).
    float lastScaleFactor() const { return lastScaleFactor_; }

    void Update() override;

  private:
    float lastScaleFactor_ = 1.f;
};

}  // namespace platform
