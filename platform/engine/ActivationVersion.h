#pragma once
#include <cstdint>

namespace platform::detail {

// Changes whenever an object's own active flag changes or an object moves to another scene (which
// can make it an asset or a scene object): with hierarchyVersion (parents, destruction), whatever
// activeSelf or activeInHierarchy answer of any object may have changed. Caches of such answers
// compare both. Main thread only, like the scene itself.
inline uint64_t activationVersion = 1;

// Changes whenever a component is added to an object, a behaviour's enabled flag changes or it
// starts or stops counting as active and enabled (its OnEnable ran, or its OnDisable), or children
// are reordered among their siblings: with activationVersion and hierarchyVersion, caches of which components of an object
// are live, or of the order of its children, compare it.
inline uint64_t structureVersion = 1;

}  // namespace platform::detail
