#pragma once
// Ready-made shapes: an object with a MeshFilter holding the built-in mesh, a
// MeshRenderer with the default material, and the matching collider (sphere,
// capsule for the capsule and the cylinder, box for the cube, mesh for the plane
// and the quad). Named after the shape, in the active scene.
#include "platform/engine/GameObject.h"
#include "platform/render/Mesh.h"

namespace platform {

GameObject* CreatePrimitive(PrimitiveType type);

}  // namespace platform
