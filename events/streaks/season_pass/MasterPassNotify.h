#pragma once
// The notice dot of the pass button. Least form: the dot shows when a pass reward can be claimed,
// which needs the pass's reward board (it comes with the season passes); until then Refresh
// keeps the dot hidden.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

class MasterPassNotify : public platform::Behaviour {
  public:
    // The dot (a child, so the component stays enabled while it hides).
    platform::Ref<platform::GameObject> dot;

    void Refresh() {
        if (dot) dot->SetActive(false);
    }
};
