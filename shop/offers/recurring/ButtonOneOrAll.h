#pragma once
// The one-or-all offer's home button. Least form: the icon of the offer's current pack comes
// with the offer; UpdateIcon keeps the template's icon.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/Selectable.h"

class ButtonOneOrAll : public platform::Behaviour {
  public:
    platform::Ref<platform::Button> button;

    void UpdateIcon() {}
};
