/*
 * Slices a mesh at evenly spaced levels of its second UV's y, from 1 down to 0, and gathers the
 * points where triangle edges cross each level into a ring. It then picks one point per ring, in a
 * direction that turns evenly from ring to ring, which gives the spiral path. Generate takes the
 * inputs from the mesh filter and transform and moves the answer into the component's fields,
 * while Compute works on its arguments alone. Points stay in the mesh's local space: the world
 * scale only sets how many rings and turns there are.
 */
#include "gameplay/model/AutoRingPathGenerator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "gameplay/model/RopeBakeUtil.h"
#include "platform/render/Mesh.h"

using platform::Vector2;
using platform::Vector3;

namespace {

// A vector too short to have a direction normalises to zero.
Vector3 Normalized(const Vector3& v) {
    const float length = glm::length(v);
    return length > 0.00001f ? v / length : Vector3(0.f);
}

// Spherical interpolation of two directions, magnitudes interpolated linearly.
Vector3 Slerp(const Vector3& a, const Vector3& b, float t) {
    const float la = glm::length(a), lb = glm::length(b);
    // Without a length there is no direction to divide out, as with the zero that stands in for a
    // missing normal, so the blend is linear.
    if (la < 1e-6f || lb < 1e-6f) return a + (b - a) * t;
    const Vector3 ua = a / la, ub = b / lb;
    const float angle = std::acos(std::clamp(glm::dot(ua, ub), -1.f, 1.f));
    const float length = la + (lb - la) * t;
    if (angle < 1e-5f) return Normalized(ua + (ub - ua) * t) * length;
    // Opposite directions have no plane of their own: turn through any axis square to a.
    Vector3 axis = glm::cross(ua, ub);
    if (glm::dot(axis, axis) < 1e-12f) {
        axis = glm::cross(ua, Vector3(1, 0, 0));
        // When a itself runs along x, the cross product with x vanishes too, and y serves instead.
        if (glm::dot(axis, axis) < 1e-8f) axis = glm::cross(ua, Vector3(0, 1, 0));
    }
    // Unit vector square to ua in the plane of the turn. From x to y at t 0.5 it is y, the turn is
    // 45 degrees and the result (0.707, 0.707, 0).
    const Vector3 across = Normalized(glm::cross(Normalized(axis), ua));
    const float turn = angle * t;
    return (ua * std::cos(turn) + across * std::sin(turn)) * length;
}

// Half to the even integer, as the engine's rounding of floats does.
int RoundToEven(float value) {
    return static_cast<int>(std::nearbyint(value));
}

}  // namespace

void AutoRingPathGenerator::Generate() {
    // Cleared before the mesh is looked up, so without a mesh the results are empty rather than
    // left from the last run.
    rings.clear();
    ringNormals.clear();
    pathPoints.clear();
    if (!meshFilter) meshFilter = GetComponent<platform::MeshFilter>();
    const platform::Mesh* mesh = meshFilter ? meshFilter->sharedMesh() : nullptr;
    if (!mesh) return;
    View view = Compute(mesh->vertices(), mesh->normals(), mesh->uv2(), mesh->triangles(), mesh->bounds(),
                        transform().lossyScale(), ringDensity);
    rings = std::move(view.rings);
    ringNormals = std::move(view.ringNormals);
    pathPoints = std::move(view.pathPoints);
}

AutoRingPathGenerator::View AutoRingPathGenerator::Compute(const std::vector<Vector3>& vertices,
                                                           const std::vector<Vector3>& normals,
                                                           const std::vector<Vector2>& uv2,
                                                           const std::vector<int32_t>& triangles,
                                                           const platform::Bounds& bounds,
                                                           const Vector3& worldScale, float ringDensity) {
    View view;
    auto& rings = view.rings;
    auto& ringNormals = view.ringNormals;
    auto& pathPoints = view.pathPoints;
    // At least two, since the levels divide by count - 1. Density 10, height 0.5 and scale 1 give
    // 5 rings, at levels 1, 0.75, 0.5, 0.25 and 0.
    const int count = std::max(2, RoundToEven(ringDensity * bounds.size().y * worldScale.y));
    const auto valid = [&](int32_t i) {
        return i >= 0 && static_cast<size_t>(i) < vertices.size() && static_cast<size_t>(i) < uv2.size();
    };
    const auto normalOf = [&](int32_t i) {
        return static_cast<size_t>(i) < normals.size() ? normals[static_cast<size_t>(i)] : Vector3(0.f);
    };

    for (int i = 0; i < count; ++i) {
        const float level = 1.f - std::clamp(static_cast<float>(i) / static_cast<float>(count - 1), 0.f, 1.f);
        std::vector<Vector3> ring, ringNormal;
        for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
            const int32_t corner[3] = {triangles[t], triangles[t + 1], triangles[t + 2]};
            // Points come in triangle order, not around the ring, and an edge shared by two
            // triangles adds its crossing twice.
            for (int e = 0; e < 3; ++e) {
                const int32_t a = corner[e], b = corner[(e + 1) % 3];
                if (!valid(a) || !valid(b)) continue;
                const float va = uv2[static_cast<size_t>(a)].y, vb = uv2[static_cast<size_t>(b)].y;
                // An edge of constant level would make the division for u blow up.
                if (RopeBakeUtil::Approximately(va, vb)) continue;
                if (level < std::min(va, vb) || level > std::max(va, vb)) continue;
                // With va 0.2, vb 0.6 and level 0.5, u is 0.75: three quarters of the way from a
                // to b.
                const float u = (level - va) / (vb - va);
                const Vector3& pa = vertices[static_cast<size_t>(a)];
                const Vector3& pb = vertices[static_cast<size_t>(b)];
                ring.push_back(pa + (pb - pa) * u);
                ringNormal.push_back(Slerp(normalOf(a), normalOf(b), u));
            }
        }
        // A level that no edge crosses is dropped from both lists, so an index into rings is not a
        // level number.
        if (ring.empty()) continue;
        rings.push_back(std::move(ring));
        ringNormals.push_back(std::move(ringNormal));
    }
    if (rings.empty()) return view;

    // A spiral over the rings: one point per ring, turning evenly from the first ring to the last.
    const Vector3 extents = bounds.extents * worldScale;
    // Extents are half the size: scaled extents of (1, 2, 2) have length 3 and give 3 turns.
    const int turns = std::max(1, RoundToEven(glm::length(extents)));
    const double total = turns * 2.0 * std::numbers::pi;
    const size_t n = rings.size();
    for (size_t i = 0; i < n; ++i) {
        const std::vector<Vector3>& ring = rings[i];
        Vector3 centre(0.f), normalSum(0.f);
        for (const Vector3& p : ring) centre += p;
        centre /= static_cast<float>(ring.size());
        for (const Vector3& m : ringNormals[i]) normalSum += m;
        const Vector3 m = Normalized(normalSum);
        Vector3 t = glm::cross(m, Vector3(0, 1, 0));
        // A normal close to vertical leaves no usable cross product with y, so x takes over. If
        // the normals sum to zero, t and the direction are zero as well, each dot product is 0 and
        // the ring's first point is taken.
        if (glm::dot(t, t) < 0.0001f) t = glm::cross(m, Vector3(1, 0, 0));
        t = Normalized(t);
        // A single ring has no span to turn over: it takes the start of the spiral.
        const auto angle =
            static_cast<float>(n > 1 ? total * static_cast<double>(i) / static_cast<double>(n - 1) : 0.0);
        const Vector3 direction = std::cos(angle) * t + std::sin(angle) * glm::cross(m, t);
        size_t best = 0;
        float bestDot = -std::numeric_limits<float>::infinity();
        for (size_t k = 0; k < ring.size(); ++k) {
            const float d = glm::dot(Normalized(ring[k] - centre), direction);
            // Strictly greater, so the earliest of equal points wins.
            if (d > bestDot) {
                bestDot = d;
                best = k;
            }
        }
        pathPoints.push_back(ring[best]);
    }
    return view;
}
