#pragma once
// Routes the finger events of the gesture hub to the ruvi piece under the finger: a tap takes the
// piece, a touch held on it previews the layer beneath. Nothing is routed while two or more
// touches are on the screen, the level takes no input, a booster locks the model, the finger is
// over the user interface, or the tutorial waits for another piece or gesture. A hold always ends
// with the finger that began it, whatever the level's state by then.
#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class Camera;
class Finger;
}  // namespace platform
class RuviPart;

class RuviInputRouter : public platform::Behaviour {
  public:
    // Physics layers of the ruvi pieces (and of the model's core, which hides what lies behind it).
    int32_t ruviPartLayerMask = 0;
    // Physics layers of the world buttons (the add-slot and box unlock buttons). One tap does one
    // thing: a button nearer than the piece on the finger's ray takes the tap, and the piece
    // behind it stays.
    int32_t worldButtonMask = 0;
    // The camera of the model; the main camera when not set.
    platform::Ref<platform::Camera> cam;

    void OnEnable() override;
    void OnDisable() override;

    // The gesture hub's finger events.
    void HandleFingerTap(platform::Finger* finger);
    void HandleFingerDown(platform::Finger* finger);
    void HandleFingerUp(platform::Finger* finger);

    RuviPart* HoldingPart() const { return _holdingPart.Get(); }
    platform::Finger* HoldingFinger() const { return _holdingFinger; }
    // The camera rays are cast from (cam, else the main camera); none when there is neither.
    platform::Camera* RayCamera() const;
    // The piece the first collider on the finger's ray carries (pieces and world buttons both
    // count), when the finger may act on a piece at all; none otherwise.
    RuviPart* PieceUnder(platform::Finger* finger) const;

  private:
    // Ends the running hold on its own finger, as its lift would.
    void ReleaseHold();

    platform::Ref<RuviPart> _holdingPart;
    // Finger objects live as long as the program, so the pointer is safe to compare at the lift.
    platform::Finger* _holdingFinger = nullptr;
};

