#pragma once
// Marks a ruvi piece of a level template for a level tutorial: the fill-wool tutorial guides the
// taps on its FillWool pieces in order, the preview tutorial points at its PreviewLayer piece.
#include <cstdint>

#include "platform/engine/GameObject.h"

enum class MarkerCategory : int32_t { FillWool = 0, PreviewLayer = 1 };

class TutorialTargetMarker : public platform::Behaviour {
  public:
    MarkerCategory category = MarkerCategory::FillWool;
    int32_t order = 0;
};
