#pragma once
// A blinking tap hint: while active, its target shows at a random point near its place, hides,
// and shows again at another point, every `blinkInterval` seconds (game time). One blink routine
// runs however often it is switched on; switching it off, resetting it for reuse or disabling the
// component stops it and hides the target.
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

class TapCircleBlink : public platform::Behaviour {
  public:
    // The object that blinks (none: the component's own object is the centre and nothing blinks).
    platform::Ref<platform::GameObject> blinkTarget;
    float blinkInterval = 0.5f;
    // How far from the centre the target may show, in world units.
    float radius = 0.5f;

    void Awake() override;
    void OnDisable() override;

    bool IsActive() const { return isActive_; }
    // True starts blinking, false stops; the current value changes nothing.
    void SetIsActive(bool active);
    void ResetForReuse();

    platform::Vector3 Centre() const { return centre_; }
    // Blink routines started so far (a second start while one runs would be a fault).
    int RoutinesStarted() const { return started_; }

  private:
    void StartBlink();
    void StopBlink();
    platform::Routine Blink(float interval);

    platform::Vector3 centre_{0, 0, 0};
    bool isActive_ = false;
    int started_ = 0;
    platform::RoutineHandle routine_;
};
