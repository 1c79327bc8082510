#pragma once
// The rope rings of a piece's mesh, baked offline (RopeBakeUtil) and stored with the level
// template: the lower end of a thread walks them, ring 0 (the highest second-UV v) first, while the
// piece dissolves. At play time only these few points are read, never the mesh.
#include <cstdint>
#include <vector>

#include "platform/engine/Math.h"

// One ring: where the surface crosses one level of v, in the piece's local space. A ring the bake
// reduced holds at most 8 points, sorted by angle around their centroid, on a 0.001 grid; a ring
// that had few points to begin with stays as sampled.
struct RingPoints {
    std::vector<platform::Vector3> points;

    friend bool operator==(const RingPoints&, const RingPoints&) = default;
};

struct RopeRingBakeData {
    // The smallest and largest v of the mesh's second texture coordinates.
    float uv2MinY = 0.f;
    float uv2MaxY = 0.f;
    // The mesh at bake time: vertices, triangle indices (the list's length) and second UVs. A mesh
    // that no longer matches these was changed after the bake.
    int32_t vertexCount = 0;
    int32_t triCount = 0;
    int32_t uv2Count = 0;
    std::vector<RingPoints> rings;

    friend bool operator==(const RopeRingBakeData&, const RopeRingBakeData&) = default;
};
