#pragma once
#include <cstdint>

namespace platform::ui_detail {

// Changes whenever a graphic becomes or stops being a target of rays, or a canvas starts or stops
// overriding its sorting: with the hierarchy's, activation's, structure's and groups' versions, a
// raycaster's kept list of the graphics it tests knows that nothing it was made from has changed.
// Main thread only, like the scene.
inline uint64_t raycastSetupVersion = 1;

}  // namespace platform::ui_detail
