#pragma once
// The seasonal snow over the home screen. It belongs to the Christmas mascot option, which is off,
// so on its first frame it hides itself.
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

class HomeFrameSnowFX : public platform::Behaviour {
  public:
    static constexpr bool ChristmasMascotOption = false;

    void Start() override {
        if (!ChristmasMascotOption) gameObject().SetActive(false);
    }
};
