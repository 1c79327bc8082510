#pragma once
// The notice dot of the Halloween button. Least form: the dot shows when a Halloween reward can
// be claimed, which needs the Halloween payload (it comes with the Halloween feature); until then
// Refresh keeps the dot hidden.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

class HalloweenNotify : public platform::Behaviour {
  public:
    // The dot (a child, so the component stays enabled while it hides).
    platform::Ref<platform::GameObject> dot;

    void Refresh() {
        if (dot) dot->SetActive(false);
    }
};
