#pragma once
// Lays the nodes of a 2D rope (Rope2D) along a polyline: the two ends and the points between,
// optionally smoothed by cutting its sharp corners. Node templates are used in turn; each node
// hangs on the one before by a hinge with angle limits, and the two ends can be held to the world
// by a hinge (Pivotable) or a fixed joint (Fixed), or left Free.
//
// An authoring action: the scene runs CreateRope once; what it builds is kept with the scene.
// The editor's drawing of the points is not part of the headless build.
#include <cstdint>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

namespace Rope2D {

class Rope;
class RopeNode;

class RopeMaker : public platform::Behaviour {
  public:
    enum class FixEndType : int32_t { Free = 0, Fixed = 1, Pivotable = 2 };

    platform::Vector3 end1{-1.f, 0.f, 0.f};
    platform::Vector3 end2{1.f, 0.f, 0.f};
    FixEndType fixEnd1 = FixEndType::Pivotable;
    FixEndType fixEnd2 = FixEndType::Pivotable;
    std::vector<platform::Vector3> midPoints;
    float smoothness = 0.f;
    float scale = 1.f;
    // Extra gap between nodes, as a share of a node's length (the factor is spacing + 1, at least 0.1).
    float spacing = 0.f;
    // Degrees.
    platform::Vector2 jointAngleLimits{-10.f, 10.f};
    std::vector<platform::Ref<RopeNode>> ropeNodePrefabs;

    // end1, the mid points, end2 (local space), and the same through the maker's transform.
    std::vector<platform::Vector3> AllLocalPoints() const;
    std::vector<platform::Vector3> AllWorldPoints() const;
    // The Rope on the maker or above it; none when there is none.
    Rope* GetRope() const;

    // Rebuilds the nodes: the old ones go at once, the new ones are laid along the smoothed points.
    void CreateRope();

    // The points after the smoothing passes: round(clamp01(smoothness) * 4) passes (halves to
    // even), each moving every corner sharper than 120 - 110 * min(sqrt(smoothness), 1) degrees to
    // the centroid of itself and its two segment midpoints and inserting those midpoints.
    std::vector<platform::Vector3> CalculateSmoothedLocalPoints() const;
    static std::vector<platform::Vector3> SmoothPoints(std::vector<platform::Vector3> points, float smoothness);
    // The angle between two vectors in degrees (0 when either has no length).
    static float AngleBetween(const platform::Vector3& a, const platform::Vector3& b);
};

}  // namespace Rope2D
