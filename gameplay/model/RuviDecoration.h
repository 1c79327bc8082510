#pragma once
// A small decoration object placed on a piece in a level template. The piece's dissolve drops it
// when the dissolve passes its height. Here a drop only takes the decoration off the model (it
// is hidden at once); the throw under physics, the off-screen watch and the tuning of the throw
// come with key tokens and decorations.
#include <cstdint>

#include "platform/engine/GameObject.h"

class RuviDecoration : public platform::Behaviour {
  public:
    // Set by the first drop.
    bool isDropping = false;

    // Called by the dissolve of its piece.
    void Drop();

    int32_t DropCount() const { return dropCount_; }

  private:
    int32_t dropCount_ = 0;
};
