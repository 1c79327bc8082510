/*
 * Finds the places on a mesh where the uv2 V value equals selectedValueY and paints them over the
 * scene as squares. On each repaint OnGUI calls OnDrawGizmos, which refills markers_ and matrix_
 * from the mesh, then projects each marker through the main camera. DrawEdge supplies the crossing
 * points by linear interpolation along triangle edges.
 */
#include "devtools/UV2Gizmos.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/ui/ImmediateGui.h"

namespace TestSpiral {

// The tolerance grows with the larger magnitude: near 1 it is about 1e-6, so 1 and 1.0000005 count
// as equal. The tiny floor matters when both values are 0, where a purely relative tolerance would
// be 0 and the strict comparison would fail.
bool UV2Gizmos::Approximately(float a, float b) {
    const float tolerance =
        std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 8.f * std::numeric_limits<float>::denorm_min());
    return std::fabs(b - a) < tolerance;
}

std::optional<platform::Vector3> UV2Gizmos::DrawEdge(const std::vector<platform::Vector3>& vertices,
                                                     const std::vector<platform::Vector2>& uv2, int32_t a, int32_t b,
                                                     float t) {
    const auto inRange = [&](int32_t i) {
        return i >= 0 && static_cast<size_t>(i) < vertices.size() && static_cast<size_t>(i) < uv2.size();
    };
    if (!inRange(a) || !inRange(b)) return std::nullopt;
    const float ya = uv2[a].y;
    const float yb = uv2[b].y;
    if (t < std::min(ya, yb) || t > std::max(ya, yb)) return std::nullopt;
    // Keeps the division below away from a zero or negligible V difference. For a sloped edge with
    // V from 0.2 to 0.8 and t = 0.5, f is 0.3 / 0.6 = 0.5, the midpoint.
    if (Approximately(ya, yb)) return std::nullopt;
    const float f = std::clamp((t - ya) / (yb - ya), 0.f, 1.f);
    return vertices[a] + f * (vertices[b] - vertices[a]);
}

void UV2Gizmos::OnDrawGizmos() {
    // Cleared before the early returns, so a removed or unsuitable mesh leaves no old markers
    // behind.
    markers_.clear();
    auto* filter = gameObject().GetComponent<platform::MeshFilter>();
    platform::Mesh* mesh = filter ? filter->sharedMesh() : nullptr;
    if (!mesh) return;
    const std::vector<platform::Vector2>& uv2 = mesh->uv2();
    const std::vector<platform::Vector3>& vertices = mesh->vertices();
    const std::vector<int32_t>& triangles = mesh->triangles();
    if (uv2.size() != vertices.size()) return;

    matrix_ = transform().localToWorldMatrix();
    if (showSelected)
        for (size_t i = 0; i < vertices.size(); ++i)
            if (std::fabs(uv2[i].y - selectedValueY) <= epsilon) markers_.push_back({vertices[i], sphereSize, selectionColor});
    // Walks each triangle's edges 0-1, 1-2 and 2-0; an incomplete last triple is ignored. An edge
    // shared by two triangles is visited twice and can give two markers at one point. These
    // markers follow the vertex ones, so they are painted over them.
    if (showInterpolated)
        for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
            const int32_t corners[3] = {triangles[i], triangles[i + 1], triangles[i + 2]};
            for (int edge = 0; edge < 3; ++edge)
                if (auto point = DrawEdge(vertices, uv2, corners[edge], corners[(edge + 1) % 3], selectedValueY))
                    markers_.push_back({*point, sphereSize, interpolationColor});
        }
}

// The registered callback captures this, so OnDisable has to unregister it.
void UV2Gizmos::OnEnable() { platform::ImmediateGui::Register(*this, [this] { OnGUI(); }); }

void UV2Gizmos::OnDisable() { platform::ImmediateGui::Unregister(*this); }

void UV2Gizmos::OnGUI() {
    using platform::ImmediateGui;
    if (ImmediateGui::current().type != platform::GuiEventType::Repaint) return;
    platform::Camera* camera = platform::Camera::main();
    if (!camera) return;
    OnDrawGizmos();
    const float height = static_cast<float>(ImmediateGui::ScreenHeight());
    // The GUI colour is shared state, so it is kept here and put back after the loop.
    const platform::Color tint = ImmediateGui::color();
    for (const GizmoSphere& marker : markers_) {
        const platform::Vector3 world = platform::Vector3(matrix_ * platform::Vector4(marker.center, 1.f));
        const platform::Vector3 centre = camera->WorldToScreenPoint(world);
        if (!(centre.z > 0)) continue;  // behind the camera
        // Measures the on-screen radius by projecting a second point, offset sideways in world
        // units. The object's scale therefore moves a marker but does not enlarge it. Points 12
        // pixels apart give a side of 24.
        const platform::Vector3 edge = camera->WorldToScreenPoint(world + camera->transform().right() * marker.radius);
        const float side = std::max(4.f, 2.f * std::hypot(edge.x - centre.x, edge.y - centre.y));
        ImmediateGui::SetColor(marker.color);
        // Screen points have y up from the bottom; the pass draws from the top.
        ImmediateGui::FillRect({centre.x - side / 2, height - centre.y - side / 2, side, side});
    }
    ImmediateGui::SetColor(tint);
}

}  // namespace TestSpiral
