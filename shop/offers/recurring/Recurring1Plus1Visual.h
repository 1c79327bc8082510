#pragma once
// The one-plus-one offer's home button art. Least form: the art of the offer's current pack
// comes with the offer; UpdateVisual keeps the template's art.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

class Recurring1Plus1Visual : public platform::Behaviour {
  public:
    void UpdateVisual() {}
};
