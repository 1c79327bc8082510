#pragma once
// What the UI needs of a camera: projecting world points to screen pixels and
// screen pixels to world rays. A canvas in camera mode and the screen-point
// conversions take one; none means an overlay canvas, whose world space is the
// screen itself (x right and y up in pixels, looking along +z).
#include "platform/engine/Math.h"

namespace platform {

class ScreenProjector {
  public:
    virtual ~ScreenProjector() = default;
    // Pixels from the screen's lower-left corner; z is the distance in front of the camera.
    virtual Vector3 WorldToScreenPoint(Vector3 world) const = 0;
    // The ray from the camera through the screen point (direction of unit length).
    virtual void ScreenPointToRay(Vector2 screenPoint, Vector3& origin, Vector3& direction) const = 0;
    // The world point `screen.z` in front of the camera under the screen point.
    virtual Vector3 ScreenToWorldPoint(Vector3 screen) const = 0;
    // The camera's orientation (a canvas in camera mode faces it).
    virtual Quaternion ViewRotation() const = 0;
};

}  // namespace platform
