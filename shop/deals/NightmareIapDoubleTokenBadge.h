#pragma once
// The double-token badge of the Nightmare pick-your-poison pack on the Play button: shown while the
// pack's double-token boost runs. The boost's end lives in the deals' payload, which comes with the
// special purchase deals; until then no boost runs and Refresh keeps the badge hidden.
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

class NightmareIapDoubleTokenBadge : public platform::Behaviour {
  public:
    // The badge art (a child, so the component stays enabled while it hides).
    platform::Ref<platform::GameObject> badge;

    void Refresh();
    void OnEnable() override { Refresh(); }
};
