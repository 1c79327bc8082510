#pragma once
// Places the home mascot under its container: the mascot template while no seasonal theme is on
// (a theme replaces the mascot), an empty container otherwise.
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

class MascotController;

class HomeFrameMascot : public platform::Behaviour {
  public:
    // The mascot's container; the component's own object when not set.
    platform::Ref<platform::Transform> parent;

    // The mascot's controller; none when a theme is on or the template has none.
    MascotController* Init();
};
