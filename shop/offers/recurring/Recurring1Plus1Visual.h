#pragma once
// Shows the objects of the one-plus-one skin in force: the Labor Day skin while the running cycle
// is the Labor Day edition, else the design of the player record's flag (visual 0 or 1). Used by
// the offer's popup and its home button; without a payload it hides itself.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class GameObject;
}

class Recurring1Plus1Visual : public platform::Behaviour {
  public:
    std::vector<platform::Ref<platform::GameObject>> visual0Objects;
    std::vector<platform::Ref<platform::GameObject>> visual1Objects;
    std::vector<platform::Ref<platform::GameObject>> laborDayObjects;

    void UpdateVisual();
};
