#pragma once
// A hard-level kit button on the home screen (one per kit art version). Init takes the kit pack
// the player is on from the player record; the kit's offer popup comes with the kit packs.
#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

class HardLevelKitButton : public platform::Behaviour {
  public:
    // Takes the current kit pack index from the player record (1 without a record).
    void Init();
    int32_t PackIndex() const { return packIndex_; }

  private:
    int32_t packIndex_ = 1;
};
