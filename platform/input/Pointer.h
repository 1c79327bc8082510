#pragma once
// The primary pointer as screens read it without gestures: a press is the primary mouse
// button going down or the first touch beginning; the pointer is held while any touch
// or mouse button is down. Read straight from Input's frame state.
#include "platform/engine/Math.h"

namespace platform {

class Pointer {
  public:
    // The primary mouse button went down, or the first touch began, in this frame.
    static bool PressedThisFrame();
    // Some touch is on the screen (not ending) or some mouse button is held.
    static bool Held();
    // The primary mouse button went up, or the first touch ended or was cancelled, in this frame.
    static bool ReleasedThisFrame();
    // The first touch's position when there is one, else the mouse position.
    static Vector2 Position();
};

}  // namespace platform
