#pragma once
// What the two decoration kinds share when they fall off the model: the throw direction and the
// watch that destroys a thrown decoration once it has left the screen.
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

namespace decoration_throw {

// The unit direction from one point to another; zero when they lie closer than 0.00001.
platform::Vector3 Direction(platform::Vector3 from, platform::Vector3 to);

// The throw before its spread: mostly away from the piece (b), a little away from the model's
// centre (a), lifted along the model's up. `axis` gets the axis the spread turns about (zero when
// the throw runs along up and no axis exists, so no spread applies).
platform::Vector3 BaseDirection(platform::Vector3 a, platform::Vector3 b, platform::Vector3 up,
                                platform::Vector3& axis);

// The direction turned about the axis by that many degrees; unchanged about a zero axis.
platform::Vector3 Spread(platform::Vector3 direction, platform::Vector3 axis, float degrees);

// A viewport point more than `margin` outside the unit square on x or y.
bool IsOffScreen(platform::Vector3 viewport, float margin);

// Watches the decoration's object: tested at once, then every `interval` seconds of game time; once
// the main camera sees it outside the screen by more than `margin` it is destroyed. The routine
// runs on the level manager while one is active, else on the decoration itself; it ends when the
// object is gone. Without a main camera nothing is destroyed: there is no screen to leave.
void StartOffScreenWatch(platform::Behaviour& decoration, float margin, float interval);

}  // namespace decoration_throw
