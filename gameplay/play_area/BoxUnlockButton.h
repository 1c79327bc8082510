#pragma once
// The lock shown on a locked box place. A world tap on it (sound, tap haptic) opens the add-box
// popup, whose purchase unlocks the place through the level manager.
#include "platform/engine/GameObject.h"

namespace platform {
struct RaycastHit;
}

class BoxUnlockButton : public platform::Behaviour {
  public:
    // Listens to the world taps while enabled.
    void OnEnable() override;
    void OnDisable() override;

    // A world tap: when the hit collider is this button's own, the sound, the haptic and the
    // add-box popup. Answers whether the tap was this button's.
    bool HandleWorldTap(const platform::RaycastHit& hit);
};
