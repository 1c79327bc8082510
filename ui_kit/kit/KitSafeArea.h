#pragma once
// Fits the object's rectangle to the device's safe area (the screen minus notches and rounded
// corners). Each enable starts one pass that waits for the end of the frame, so the screen and the
// layout of the frame are settled, and then sets the anchors; disabling first stops a pass that has
// not applied yet. A later size change does not apply again while the game runs.
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

class KitSafeArea : public platform::Behaviour {
  public:
    bool enable = true;

    static constexpr const char* ZeroScreenWarning = "Screen dimensions are zero, skipping safe area adjustment.";
    static constexpr const char* NaNError = "Safe Area calculation resulted in NaN values!";

    void OnEnable() override;
    void OnDisable() override;

  private:
    platform::Routine ApplySafeArea();
    platform::RoutineHandle routine_;
};
