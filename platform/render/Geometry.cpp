/*
 * Implements the arithmetic of rays, planes and axis-aligned boxes. Ray and plane constructors
 * pass directions and normals through SafeNormalize(), and Plane::Raycast() relies on this to read
 * its result as a distance. Boxes are stored as centre and half-size, so operations on their faces
 * derive min and max first and go back through SetMinMax().
 */
#include "platform/render/Geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

namespace {
// A vector too short to normalise becomes zero rather than NaN or infinity.
template <class V>
V SafeNormalize(V v) {
    float len = glm::length(v);
    return len > 1e-12f ? v / len : V(0);
}
}  // namespace

Ray::Ray(Vector3 origin_, Vector3 direction_) : origin(origin_), direction(SafeNormalize(direction_)) {}

Ray2D::Ray2D(Vector2 origin_, Vector2 direction_) : origin(origin_), direction(SafeNormalize(direction_)) {}

Plane::Plane(Vector3 inNormal, Vector3 inPoint) {
    SetNormalAndPosition(inNormal, inPoint);
}

// Only the normal is rescaled, so d must already belong to the unit normal: (0, 2, 0) with 4 is
// stored as (0, 1, 0) with 4.
Plane::Plane(Vector3 inNormal, float d) : normal(SafeNormalize(inNormal)), distance(d) {}

Plane::Plane(Vector3 a, Vector3 b, Vector3 c) {
    Set3Points(a, b, c);
}

void Plane::SetNormalAndPosition(Vector3 inNormal, Vector3 inPoint) {
    normal = SafeNormalize(inNormal);
    // Uses the normalised normal, so it must come second: (0, 2, 0) through (0, 3, 0) gives -3.
    distance = -glm::dot(normal, inPoint);
}

// The order of the points picks the side: (0,0,0), (0,0,1), (1,0,0) gives a normal of +y, and
// swapping the last two gives -y. Points on one line leave a zero normal, which Raycast() reports
// as parallel.
void Plane::Set3Points(Vector3 a, Vector3 b, Vector3 c) {
    normal = SafeNormalize(glm::cross(b - a, c - a));
    distance = -glm::dot(normal, a);
}

// Both signs must change together to keep the same points on the plane while swapping its sides.
void Plane::Flip() {
    normal = -normal;
    distance = -distance;
}

bool Plane::Raycast(const Ray& ray, float& enter) const {
    float along = glm::dot(ray.direction, normal);
    float toPlane = -glm::dot(ray.origin, normal) - distance;
    if (std::fabs(along) < 1e-6f) {
        enter = 0;
        return false;
    }
    // For the plane y = 3 (normal +y, distance -3), a ray from the origin along +y gets 3 / 1 = 3,
    // and one along -y gets -3 and fails. An origin on the plane gives 0, which also fails.
    enter = toPlane / along;
    return enter > 0;
}

Bounds Bounds::FromMinMax(Vector3 min, Vector3 max) {
    Bounds b;
    b.SetMinMax(min, max);
    return b;
}

void Bounds::SetMinMax(Vector3 min, Vector3 max) {
    extents = (max - min) * 0.5f;
    center = min + extents;
}

// A default box already holds the origin, so a box around a set of points should start from the
// first of them.
void Bounds::Encapsulate(Vector3 point) {
    SetMinMax(glm::min(min(), point), glm::max(max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
    SetMinMax(glm::min(min(), other.min()), glm::max(max(), other.max()));
}

bool Bounds::Contains(Vector3 point) const {
    Vector3 lo = min(), hi = max();
    return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y && point.z >= lo.z &&
           point.z <= hi.z;
}

// Boxes that merely touch count as intersecting.
bool Bounds::Intersects(const Bounds& other) const {
    Vector3 a0 = min(), a1 = max(), b0 = other.min(), b1 = other.max();
    return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
}

bool Bounds::IntersectRay(const Ray& ray) const {
    float ignored;
    return IntersectRay(ray, ignored);
}

// Narrows the ray's range by each axis in turn. For x from -1 to 1 and a ray from x = -3 along +x,
// the range is 2 to 4 and the distance 2. Starting tmin at 0 rejects boxes behind the origin; on a
// miss, distance is left unwritten.
bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
    float tmin = 0, tmax = std::numeric_limits<float>::infinity();
    Vector3 lo = min(), hi = max();
    for (int axis = 0; axis < 3; ++axis) {
        float o = ray.origin[axis], d = ray.direction[axis];
        // A ray parallel to these faces never crosses them, so the origin alone decides, without a
        // division by zero.
        if (std::fabs(d) < 1e-12f) {
            if (o < lo[axis] || o > hi[axis]) return false;
            continue;
        }
        float t1 = (lo[axis] - o) / d, t2 = (hi[axis] - o) / d;
        if (t1 > t2) std::swap(t1, t2);
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    distance = tmin;
    return true;
}

Vector3 Bounds::ClosestPoint(Vector3 point) const {
    return glm::clamp(point, min(), max());
}

float Bounds::SqrDistance(Vector3 point) const {
    Vector3 d = point - ClosestPoint(point);
    return glm::dot(d, d);
}

// The index is 4x + 2y + z, so corner 5 is (hi.x, lo.y, hi.z).
void Bounds::GetCorners(Vector3 (&corners)[8]) const {
    Vector3 lo = min(), hi = max();
    int k = 0;
    for (int x = 0; x < 2; ++x)
        for (int y = 0; y < 2; ++y)
            for (int z = 0; z < 2; ++z) corners[k++] = {x ? hi.x : lo.x, y ? hi.y : lo.y, z ? hi.z : lo.z};
}

// Expects an affine matrix, as the centre's w is dropped without a divide.
Bounds TransformBounds(const Matrix4x4& m, const Bounds& local) {
    // The extents of a carried box are the absolute matrix times the local extents.
    Vector3 center = Vector3(m * Vector4(local.center, 1.f));
    Vector3 e = local.extents;
    Vector3 extents;
    // glm indexes the column first, so m[0][row] is what local x adds to this axis. A quarter turn
    // about z swaps the x and y extents.
    for (int row = 0; row < 3; ++row)
        extents[row] = std::fabs(m[0][row]) * e.x + std::fabs(m[1][row]) * e.y + std::fabs(m[2][row]) * e.z;
    Bounds out;
    out.center = center;
    out.extents = extents;
    return out;
}

}  // namespace platform
