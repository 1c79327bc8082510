#pragma once
// Taps on the world-space buttons beside the boxes and the waiting area (the box unlock button,
// the add-waiting-slot button). The ray of a tapped finger is cast against the world buttons'
// layers and the pieces' (the nearest collider wins); on a button every listener hears the hit;
// each one checks whether the hit collider is its own.
// Unlike taps on pieces, the number of touches on the screen does not matter here.
#include <cstdint>

#include "platform/bus/Event.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/physics/Collider.h"

namespace platform {
class Camera;
class Finger;
}  // namespace platform

class WorldTapInput : public platform::Behaviour {
  public:
    // Raised with the hit of a tap on a world button. Listeners add themselves when enabled and
    // remove themselves when disabled.
    static inline platform::Event<const platform::RaycastHit&> OnWorldTap;

    // The camera the buttons are seen through; the main camera when not set.
    platform::Ref<platform::Camera> cam;
    // Physics layers of the world buttons.
    int32_t worldButtonMask = 0;
    // Physics layers of the pieces: a piece nearer than the button on the finger's ray takes the
    // tap, so one tap never both takes a piece and presses a button.
    int32_t ruviPartLayerMask = 0;

    void OnEnable() override;
    void OnDisable() override;

    // A finger tap from the gesture hub.
    void HandleFingerTap(platform::Finger* finger);

  private:
    platform::Camera* Camera() const;
};
