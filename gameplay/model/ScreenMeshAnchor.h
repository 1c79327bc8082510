#pragma once
// Finds a point on the model near a screen point (the boosters place their effect on the model
// with it): the centre itself when it lies on the model, else the middle of the first run of hits
// found on rings growing around it.
#include <functional>

#include "platform/engine/Math.h"

class ScreenMeshAnchor {
  public:
    static constexpr int Directions = 16;
    static constexpr int RadialSteps = 24;

    // hits answers whether a screen point lies on the model. Rings of radius maxRadius / 24 * i
    // (i = 1..24) are searched in 16 directions; a hit is followed outward in quarter-ring steps
    // (up to 2 * maxRadius) and the result is the middle of that run. False, with result = centre,
    // when nothing is hit (or maxRadius <= 0 and the centre misses).
    static bool TryFindPointOnMesh(platform::Vector2 centre, float maxRadius,
                                   const std::function<bool(platform::Vector2)>& hits, platform::Vector2& result);
};
