#pragma once
// Value types of space queries: rays, planes and axis-aligned boxes.
#include "platform/engine/Math.h"

namespace platform {

// A half-line; the direction is kept normalised (a zero direction stays zero).
struct Ray {
    Vector3 origin{0, 0, 0};
    Vector3 direction{0, 0, 1};

    Ray() = default;
    Ray(Vector3 origin_, Vector3 direction_);
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

struct Ray2D {
    Vector2 origin{0, 0};
    Vector2 direction{1, 0};

    Ray2D() = default;
    Ray2D(Vector2 origin_, Vector2 direction_);
    Vector2 GetPoint(float distance) const { return origin + direction * distance; }
};

// The points p with dot(normal, p) + distance == 0; the normal is unit length.
struct Plane {
    Vector3 normal{0, 1, 0};
    float distance = 0;

    Plane() = default;
    Plane(Vector3 inNormal, Vector3 inPoint);
    Plane(Vector3 inNormal, float d);
    Plane(Vector3 a, Vector3 b, Vector3 c);

    void SetNormalAndPosition(Vector3 inNormal, Vector3 inPoint);
    void Set3Points(Vector3 a, Vector3 b, Vector3 c);
    void Flip();
    Plane flipped() const { return Plane(-normal, -distance); }
    float GetDistanceToPoint(Vector3 point) const { return glm::dot(normal, point) + distance; }
    bool GetSide(Vector3 point) const { return GetDistanceToPoint(point) > 0; }
    bool SameSide(Vector3 a, Vector3 b) const { return GetSide(a) == GetSide(b); }
    Vector3 ClosestPointOnPlane(Vector3 point) const { return point - normal * GetDistanceToPoint(point); }
    // Distance along the ray to the plane. False for a parallel ray (enter 0) or a
    // plane behind the origin (enter negative, as far behind as it lies).
    bool Raycast(const Ray& ray, float& enter) const;
};

// Axis-aligned box: centre and half-size.
struct Bounds {
    Vector3 center{0, 0, 0};
    Vector3 extents{0, 0, 0};

    Bounds() = default;
    Bounds(Vector3 center_, Vector3 size) : center(center_), extents(size * 0.5f) {}
    static Bounds FromMinMax(Vector3 min, Vector3 max);

    Vector3 size() const { return extents * 2.f; }
    void SetSize(Vector3 size) { extents = size * 0.5f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    void SetMinMax(Vector3 min, Vector3 max);

    void Encapsulate(Vector3 point);
    void Encapsulate(const Bounds& other);
    void Expand(float amount) { extents += Vector3(amount * 0.5f); }
    void Expand(Vector3 amount) { extents += amount * 0.5f; }
    bool Contains(Vector3 point) const;
    bool Intersects(const Bounds& other) const;
    // Where the ray enters the box (0 when it starts inside).
    bool IntersectRay(const Ray& ray) const;
    bool IntersectRay(const Ray& ray, float& distance) const;
    Vector3 ClosestPoint(Vector3 point) const;
    float SqrDistance(Vector3 point) const;
    // The eight corners: x slowest, z fastest, min before max.
    void GetCorners(Vector3 (&corners)[8]) const;

    friend bool operator==(const Bounds&, const Bounds&) = default;
};

// The axis-aligned box around a local box carried by a transform matrix.
Bounds TransformBounds(const Matrix4x4& localToWorld, const Bounds& local);

}  // namespace platform
