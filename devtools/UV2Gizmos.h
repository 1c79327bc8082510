#pragma once
// Editor aid of the spiral test scripts (namespace TestSpiral): marks where the mesh's second texture-coordinate channel
// (uv2) reaches a chosen V value, as spheres on the vertices that sit on it and on the points
// where triangle edges cross it. Each redraw (OnDrawGizmos) rebuilds the marker list in the
// object's local space with the object's local-to-world matrix. While the component is enabled,
// every repaint of the immediate-mode pass redraws and draws each marker the main camera sees as
// a filled square of its colour, centred on it and as wide as the sphere (at least 4 pixels), so
// the window shows them over the scene.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace TestSpiral {

struct GizmoSphere {
    platform::Vector3 center;  // local space of the object
    float radius = 0;
    platform::Color color;
};

class UV2Gizmos : public platform::Behaviour {
  public:
    float sphereSize = 0.05f;
    float epsilon = 0.001f;
    bool showSelected = true;
    float selectedValueY = 0;
    platform::Color selectionColor{1, 0.92156863f, 0.015686275f, 1};
    bool showInterpolated = true;
    platform::Color interpolationColor{0, 1, 1, 1};

    void OnEnable() override;
    void OnDisable() override;

    // One redraw: the markers of the mesh on this object's mesh filter (none without a mesh, or
    // when uv2 does not hold exactly one entry per vertex).
    void OnDrawGizmos();

    // The crossing of the edge (a, b) with the V value t: none when t lies outside the edge's V
    // range or when V does not change along the edge (approximately equal ends); else the point
    // a + f (b - a), f clamped to 0..1. Indices outside the lists give none.
    static std::optional<platform::Vector3> DrawEdge(const std::vector<platform::Vector3>& vertices,
                                                     const std::vector<platform::Vector2>& uv2, int32_t a, int32_t b,
                                                     float t);
    // The engine's approximate equality of two floats.
    static bool Approximately(float a, float b);

    // What the last redraw drew, in drawing order.
    const std::vector<GizmoSphere>& Markers() const { return markers_; }
    // The drawing transform of the last redraw.
    const platform::Matrix4x4& GizmoMatrix() const { return matrix_; }

  private:
    void OnGUI();

    std::vector<GizmoSphere> markers_;
    platform::Matrix4x4 matrix_{1.f};
};

}  // namespace TestSpiral
