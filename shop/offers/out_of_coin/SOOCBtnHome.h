#pragma once
// The home button of the super out-of-coins offer. Least form: the offer (its validity and the
// out-of-coin service's permission) comes with the offer events; until then Init binds nothing
// and CheckShowSOOC keeps the button hidden.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

class SOOCBtnHome : public platform::Behaviour {
  public:
    void Init() {}
    void CheckShowSOOC();
};
