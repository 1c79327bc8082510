#pragma once
// An authoring view of a mesh's rings and a spiral path over them, for checking a piece's second
// UVs by eye. Lacks the drawing itself (spheres at the ring and path points, lines along the path),
// which waits for a debug drawing recorder in the platform; Generate computes what it would draw.
// Nothing here is stored for play.
#include <cstdint>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/render/Geometry.h"

namespace platform {
class MeshFilter;
}

class AutoRingPathGenerator : public platform::Behaviour {
  public:
    platform::Ref<platform::MeshFilter> meshFilter;
    // Rings per world unit of the mesh's height.
    float ringDensity = 10.f;
    bool showRings = true;
    platform::Color ringColor{0.5f, 0.5f, 0.5f, 1.f};
    float ringPointSize = 0.02f;
    bool showPath = true;
    platform::Color pathColor{1.f, 0.f, 0.f, 1.f};
    float pathPointSize = 0.05f;

    // ---- results (non-empty rings only; ringNormals[i] goes with rings[i]) ----
    std::vector<std::vector<platform::Vector3>> rings;
    std::vector<std::vector<platform::Vector3>> ringNormals;
    std::vector<platform::Vector3> pathPoints;

    // Recomputes the results; to be run after every edit of the component. Takes the mesh filter
    // of its own object when none is set.
    void Generate();

    // The same from mesh data (its local bounds, and the world scale of the object showing it), for
    // a check run without an engine (tools/levelgen rings).
    struct View {
        std::vector<std::vector<platform::Vector3>> rings;
        std::vector<std::vector<platform::Vector3>> ringNormals;
        std::vector<platform::Vector3> pathPoints;
    };
    static View Compute(const std::vector<platform::Vector3>& vertices,
                        const std::vector<platform::Vector3>& normals,
                        const std::vector<platform::Vector2>& uv2, const std::vector<int32_t>& triangles,
                        const platform::Bounds& bounds, const platform::Vector3& worldScale, float ringDensity);
};
