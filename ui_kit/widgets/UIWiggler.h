#pragma once
// Wiggles the scales of its object's children, for a target that has just received something
// (the end of a reward fly-out). Each child grows by wiggleScale and settles back.
#include "platform/engine/GameObject.h"
#include "platform/tween/Tween.h"

class UIWiggler : public platform::Behaviour {
  public:
    float wiggleScale = 1.15f;
    // Seconds of the grow; the settle takes as long.
    float wiggleDuration = 0.1f;

    // The wiggle of every child at once, from each child's scale at the call; a sequence that can
    // be appended to another. Without children an empty sequence.
    platform::Sequence Wiggle();
};
