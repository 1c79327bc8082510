#pragma once
// Shakes a lock icon with the lock sound (a locked button pressed). A shake runs to its end: a
// press during it neither restarts it nor plays the sound again.
#include "platform/engine/Component.h"
#include "platform/tween/Tween.h"

class LockShake : public platform::Behaviour {
  public:
    // Punches the rotation by 60 degrees about z over 0.5 s (vibrato 10, elasticity 1, linear),
    // then sets the world rotation to none; plays chain_offer_lock.
    void Shake();
    bool IsShaking() const;

    void OnDestroy() override;

  private:
    platform::Tweener shake_;
};
