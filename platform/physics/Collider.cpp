#include "platform/physics/Collider.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/detail/PhysicsWorld.h"
#include "platform/physics/detail/Slab.h"

namespace platform {

namespace {

float MaxScale(const Matrix4x4& m) {
    return std::max({glm::length(Vector3(m[0])), glm::length(Vector3(m[1])), glm::length(Vector3(m[2]))});
}

// A ray in a shape's local space: p_local(t) = origin + t * direction for the same t
// as in world space, so distances need no conversion.
struct LocalRay {
    Vector3 origin, direction;
    glm::mat3 inverse;  // world-to-local linear part
};

LocalRay ToLocal(const Ray& ray, const ColliderPose& pose) {
    Vector3 translation(pose.localToWorld[3]);
    return {pose.worldToLocal * (ray.origin - translation), pose.worldToLocal * ray.direction,
            pose.worldToLocal};
}

Vector3 NormalToWorld(const LocalRay& local, Vector3 normal) {
    Vector3 n = glm::transpose(local.inverse) * normal;
    float len = glm::length(n);
    return len > 0 ? n / len : normal;
}

bool BoxCast(const Ray& ray, float maxDistance, const ColliderPose& pose, Vector3 center, Vector3 size,
             RaycastHit& hit) {
    LocalRay local = ToLocal(ray, pose);
    Vector3 half = glm::abs(size) * 0.5f;
    float t;
    int axis;
    float sign;
    if (!detail::SlabEntry<3>(local.origin, local.direction, center - half, center + half, t, axis, sign))
        return false;
    if (t > maxDistance) return false;
    Vector3 n(0);
    n[axis] = sign;
    hit.distance = t;
    hit.point = ray.GetPoint(t);
    hit.normal = NormalToWorld(local, n);
    return true;
}

// Nearest entry of a ray into a sphere, for a ray starting outside it.
bool SphereEntry(const Ray& ray, Vector3 c, float r, float& t) {
    Vector3 oc = ray.origin - c;
    float b = glm::dot(oc, ray.direction);
    float cc = glm::dot(oc, oc) - r * r;
    float disc = b * b - cc;
    if (disc < 0) return false;
    t = -b - std::sqrt(disc);
    return t >= 0;
}

float SegmentDistanceSq(Vector3 p, Vector3 a, Vector3 b) {
    Vector3 ab = b - a;
    float len2 = glm::dot(ab, ab);
    float u = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.f, 1.f) : 0.f;
    Vector3 d = p - (a + ab * u);
    return glm::dot(d, d);
}

}  // namespace

// ---------------------------------------------------------------- placement cache

bool Collider::PoseCache::Matches(uint64_t shapeStamp) const {
    if (depth == 0 || shapeStamp != stamp) return false;
    const Transform* t = leaf;
    for (int i = 0; i < depth; ++i) {
        const Level& l = levels[i];
        if (t != l.transform || t->parent() != l.parent || t->localPosition() != l.position ||
            t->localRotation() != l.rotation || t->localScale() != l.scale)
            return false;
        t = l.parent;
    }
    return true;
}

namespace {

// One level of the composition, root first: world = L_root * ... * L_leaf.
void ComposeLevel(const Transform& t, glm::mat3& linear, Vector3& translation) {
    glm::mat3 local = glm::mat3_cast(t.localRotation());
    Vector3 s = t.localScale();
    local[0] *= s.x;
    local[1] *= s.y;
    local[2] *= s.z;
    translation += linear * t.localPosition();
    linear = linear * local;
}

template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// The composition of the ancestors above the collider made last. The colliders of a model share
// their parent and its chain, and a refresh makes their poses one after another: each takes the
// ancestors' part from here while the chain is the same transforms with the very same local
// values, so the result is the one composing the whole chain gives.
struct SharedAncestors {
    static constexpr int kMaxLevels = 8;
    struct Level {
        const Transform* transform;
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
    };
    int count = 0;
    Level levels[kMaxLevels];
    glm::mat3 linear{1};
    Vector3 translation{0};

    // For the chain's ancestors chain[1..n-1] (root last).
    bool Holds(const Transform* const* chain, int n) const {
        if (count != n - 1) return false;
        for (int i = 0; i < count; ++i) {
            const Level& l = levels[i];
            const Transform* t = chain[i + 1];
            if (l.transform != t || !SameBits(l.position, t->localPosition()) ||
                !SameBits(l.rotation, t->localRotation()) || !SameBits(l.scale, t->localScale()))
                return false;
        }
        return true;
    }
    void Take(const Transform* const* chain, int n) {
        linear = glm::mat3(1);
        translation = Vector3(0);
        for (int i = n - 1; i >= 1; --i) ComposeLevel(*chain[i], linear, translation);
        count = n - 1;
        for (int i = 0; i < count; ++i) {
            const Transform* t = chain[i + 1];
            levels[i] = {t, t->localPosition(), t->localRotation(), t->localScale()};
        }
    }
};

}  // namespace

void Collider::PoseCache::Compute(const Collider& collider, uint64_t shapeStamp) {
    stamp = shapeStamp;
    const Transform* chain[64];
    int n = 0;
    for (const Transform* t = leaf; t && n < 64; t = t->parent()) chain[n++] = t;
    glm::mat3 linear(1);
    Vector3 translation(0);
    if (n >= 2 && n - 1 <= SharedAncestors::kMaxLevels) {
        thread_local SharedAncestors shared;
        if (!shared.Holds(chain, n)) shared.Take(chain, n);
        linear = shared.linear;
        translation = shared.translation;
        ComposeLevel(*chain[0], linear, translation);
    } else {
        for (int i = n - 1; i >= 0; --i) ComposeLevel(*chain[i], linear, translation);
    }
    pose.localToWorld = Matrix4x4(Vector4(linear[0], 0), Vector4(linear[1], 0), Vector4(linear[2], 0),
                                  Vector4(translation, 1));
    pose.worldToLocal = glm::inverse(linear);
    Bounds bounds = collider.WorldBounds(pose.localToWorld);
    pose.boundCenter = bounds.center;
    pose.boundRadius = glm::length(bounds.extents) * 1.0001f + 1e-5f;
    depth = n <= kMaxDepth ? n : 0;  // deeper chains are composed at every query
    for (int i = 0; i < depth; ++i)
        levels[i] = {chain[i], chain[i]->parent(), chain[i]->localPosition(), chain[i]->localRotation(),
                     chain[i]->localScale()};
}

// ---------------------------------------------------------------- hits

Rigidbody* RaycastHit::rigidbody() const {
    return collider ? collider->attachedRigidbody() : nullptr;
}

Transform* RaycastHit::transform() const {
    if (!collider) return nullptr;
    if (Rigidbody* body = collider->attachedRigidbody()) return &body->transform();
    return &collider->transform();
}

// ---------------------------------------------------------------- collider

const ColliderPose& Collider::pose() const {
    if (!pose_.leaf) pose_.leaf = &transform();  // a component keeps its transform for life
    uint64_t stamp = ShapeStamp();
    if (!pose_.Matches(stamp)) pose_.Compute(*this, stamp);
    return pose_.pose;
}

void Collider::OnEnable() {
    detail::Join(detail::World().colliders, this);
    ++detail::World().collidersVersion;
}

void Collider::OnDisable() {
    detail::Leave(detail::World().colliders, this);
    ++detail::World().collidersVersion;
}

Rigidbody* Collider::attachedRigidbody() const {
    return GetComponentInParent<Rigidbody>();
}

Bounds Collider::bounds() const {
    if (!isActiveAndEnabled()) return {};
    return WorldBounds(pose().localToWorld);
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance) const {
    if (!isActiveAndEnabled() || !(maxDistance >= 0)) return false;
    Ray unit(ray.origin, ray.direction);
    if (glm::dot(unit.direction, unit.direction) == 0) return false;
    RaycastHit hit;
    if (!CastRay(unit, maxDistance, pose(), hit)) return false;
    hit.collider = const_cast<Collider*>(this);
    hitInfo = hit;
    return true;
}

// ---------------------------------------------------------------- sphere

bool SphereCollider::CastRay(const Ray& ray, float maxDistance, const ColliderPose& pose,
                             RaycastHit& hit) const {
    const Matrix4x4& m = pose.localToWorld;
    Vector3 c = Vector3(m * Vector4(center_, 1.f));
    float r = std::fabs(radius_) * MaxScale(m);
    float t;
    if (!SphereEntry(ray, c, r, t) || t > maxDistance) return false;
    hit.distance = t;
    hit.point = ray.GetPoint(t);
    hit.normal = r > 0 ? (hit.point - c) / r : -ray.direction;
    return true;
}

Bounds SphereCollider::WorldBounds(const Matrix4x4& m) const {
    float r = std::fabs(radius_) * MaxScale(m);
    return Bounds(Vector3(m * Vector4(center_, 1.f)), Vector3(2 * r));
}

// ---------------------------------------------------------------- box

bool BoxCollider::CastRay(const Ray& ray, float maxDistance, const ColliderPose& pose,
                          RaycastHit& hit) const {
    return BoxCast(ray, maxDistance, pose, center_, size_, hit);
}

Bounds BoxCollider::WorldBounds(const Matrix4x4& m) const {
    return TransformBounds(m, Bounds(center_, glm::abs(size_)));
}

// ---------------------------------------------------------------- capsule

void CapsuleCollider::WorldShape(const Matrix4x4& m, Vector3& a, Vector3& b, float& r) const {
    Vector3 columns[3] = {Vector3(m[0]), Vector3(m[1]), Vector3(m[2])};
    float axisScale = glm::length(columns[direction_]);
    float sideScale = 0;
    for (int i = 0; i < 3; ++i)
        if (i != direction_) sideScale = std::max(sideScale, glm::length(columns[i]));
    r = std::fabs(radius_) * sideScale;
    float halfCore = std::max(0.f, std::fabs(height_) * axisScale * 0.5f - r);
    Vector3 c = Vector3(m * Vector4(center_, 1.f));
    Vector3 axis = axisScale > 0 ? columns[direction_] / axisScale : Vector3(0);
    a = c - axis * halfCore;
    b = c + axis * halfCore;
}

bool CapsuleCollider::CastRay(const Ray& ray, float maxDistance, const ColliderPose& pose,
                              RaycastHit& hit) const {
    Vector3 p0, p1;
    float r;
    WorldShape(pose.localToWorld, p0, p1, r);
    if (SegmentDistanceSq(ray.origin, p0, p1) <= r * r) return false;  // starts inside
    float best = std::numeric_limits<float>::infinity();
    Vector3 normal(0);
    // The side: a ray against the infinite cylinder, kept where it meets the core.
    Vector3 ba = p1 - p0, oa = ray.origin - p0;
    float baba = glm::dot(ba, ba), bard = glm::dot(ba, ray.direction), baoa = glm::dot(ba, oa);
    float rdoa = glm::dot(ray.direction, oa), oaoa = glm::dot(oa, oa);
    float qa = baba - bard * bard;
    if (baba > 0 && qa > 1e-12f) {
        float qb = baba * rdoa - baoa * bard;
        float qc = baba * oaoa - baoa * baoa - r * r * baba;
        float h = qb * qb - qa * qc;
        if (h >= 0) {
            float t = (-qb - std::sqrt(h)) / qa;
            float y = baoa + t * bard;
            if (t >= 0 && y > 0 && y < baba) {
                best = t;
                Vector3 p = ray.GetPoint(t);
                normal = p - (p0 + ba * (y / baba));
            }
        }
    }
    for (Vector3 end : {p0, p1}) {
        float t;
        if (SphereEntry(ray, end, r, t) && t < best) {
            best = t;
            normal = ray.GetPoint(t) - end;
        }
    }
    if (!std::isfinite(best) || best > maxDistance) return false;
    hit.distance = best;
    hit.point = ray.GetPoint(best);
    float len = glm::length(normal);
    hit.normal = len > 0 ? normal / len : -ray.direction;
    return true;
}

Bounds CapsuleCollider::WorldBounds(const Matrix4x4& m) const {
    Vector3 a, b;
    float r;
    WorldShape(m, a, b, r);
    Bounds out = Bounds::FromMinMax(glm::min(a, b) - Vector3(r), glm::max(a, b) + Vector3(r));
    return out;
}

// ---------------------------------------------------------------- mesh

namespace {

// A triangle as its first corner and its two edges from it.
struct TriangleCorners {
    Vector3 v0, e1, e2;
};

// The triangles of one mesh version, ready for casts: every triangle as corners and edges (a cast
// tests triangles with the same subtractions each time), and the triangles parted into groups
// facing about the same way. Without back faces, a ray going along every normal of a group (by
// more than the test's rounding) would meet only back faces there, which the test never takes,
// so the group is passed over whole: a closed mesh seen from outside turns half its triangles
// away from any ray. The nearest hit (the highest index among equally near ones) does not depend
// on the order the triangles are tried in, so the groups answer what a walk over all answers.
struct MeshTriangles {
    struct Group {
        Vector3 axis{0};
        // A ray with unit direction d and dot(d, axis) >= skipAt meets only back faces of the
        // group (above 1: never).
        float skipAt = 2.f;
        uint32_t first = 0, count = 0;  // entries of `order`
    };
    std::vector<TriangleCorners> corners;  // by triangle index
    std::vector<Group> groups;             // empty: no groups (few triangles)
    std::vector<uint32_t> order;           // triangle indices, group by group
    std::vector<TriangleCorners> grouped;  // corners[order[k]]
};

// Groups are worth it from this many triangles. They are made, and used, only for coordinates and
// directions this small, so no product in the test can overflow.
constexpr size_t kGroupMinTriangles = 16;
constexpr float kGroupCoordinateLimit = 1e6f, kGroupDirectionLimit = 1e10f;

// The sine of the triangle's sharpest corner (0 for a degenerate one).
float SharpestCornerSine(Vector3 a, Vector3 b, Vector3 c) {
    auto sine = [](Vector3 u, Vector3 v) {
        const float lu = glm::length(u), lv = glm::length(v);
        return lu > 0 && lv > 0 ? glm::length(glm::cross(u, v)) / (lu * lv) : 0.f;
    };
    return std::min({sine(b - a, c - a), sine(a - b, c - b), sine(a - c, b - c)});
}

// Triangles lying in parallel planes (within a small angle) share a group: a ray faces away from
// all of them at once. A mesh with few such planes (the pucks of a level: a top, a bottom and a
// ring of sides) gets one group per plane; a rounder one, whose triangles all face their own way,
// has each triangle join the one of the 26 directions to a cube's faces, edges and corners nearest
// its normal. Degenerate and non-finite triangles go to a group that is never passed over.
void GroupByFacing(const std::vector<Vector3>& vertices, const std::vector<int32_t>& tris, MeshTriangles& out) {
    const size_t count = out.corners.size();
    if (count < kGroupMinTriangles) return;
    for (const Vector3& v : vertices)
        if (!(std::fabs(v.x) <= kGroupCoordinateLimit && std::fabs(v.y) <= kGroupCoordinateLimit &&
              std::fabs(v.z) <= kGroupCoordinateLimit))
            return;
    std::array<Vector3, 26> directions;
    size_t d = 0;
    for (int x = -1; x <= 1; ++x)
        for (int y = -1; y <= 1; ++y)
            for (int z = -1; z <= 1; ++z)
                if (x != 0 || y != 0 || z != 0)
                    directions[d++] = glm::normalize(Vector3(static_cast<float>(x), static_cast<float>(y),
                                                             static_cast<float>(z)));
    std::vector<Vector3> normal(count, Vector3(0));
    std::vector<float> corner(count, 0.f);
    std::vector<bool> usable(count, false);
    for (size_t i = 0; i < count; ++i) {
        const Vector3 a = vertices[static_cast<size_t>(tris[3 * i])], b = vertices[static_cast<size_t>(tris[3 * i + 1])],
                      c = vertices[static_cast<size_t>(tris[3 * i + 2])];
        const Vector3 n = glm::cross(b - a, c - a);
        const float length = glm::length(n);
        corner[i] = SharpestCornerSine(a, b, c);
        if (!(length > 0) || !std::isfinite(length) || !(corner[i] > 0)) continue;
        normal[i] = n / length;
        usable[i] = true;
    }
    // The planes first: each triangle joins the first group whose first normal is within half a
    // degree of its own, until there are too many groups to be worth their own test.
    const size_t maxPlanes = count / 3;
    std::vector<Vector3> planes;
    std::vector<size_t> groupOf(count, SIZE_MAX);
    for (size_t i = 0; i < count && planes.size() <= maxPlanes; ++i) {
        if (!usable[i]) continue;
        size_t k = 0;
        while (k < planes.size() && !(glm::dot(planes[k], normal[i]) > 0.99996f)) ++k;
        if (k == planes.size()) planes.push_back(normal[i]);
        groupOf[i] = k;
    }
    size_t kinds = planes.size();
    if (planes.size() > maxPlanes) {
        kinds = directions.size();
        for (size_t i = 0; i < count; ++i) {
            groupOf[i] = SIZE_MAX;
            if (!usable[i]) continue;
            float best = -2.f;
            for (size_t k = 0; k < directions.size(); ++k)
                if (const float along = glm::dot(normal[i], directions[k]); along > best) {
                    best = along;
                    groupOf[i] = k;
                }
        }
    }
    const size_t kNone = kinds;
    for (size_t i = 0; i < count; ++i)
        if (groupOf[i] == SIZE_MAX) groupOf[i] = kNone;
    for (size_t g = 0; g <= kNone; ++g) {
        MeshTriangles::Group group;
        group.first = static_cast<uint32_t>(out.order.size());
        Vector3 sum(0);
        float sharpest = 1.f;
        for (size_t i = 0; i < count; ++i)
            if (groupOf[i] == g) {
                out.order.push_back(static_cast<uint32_t>(i));
                sum += normal[i];
                sharpest = std::min(sharpest, corner[i]);
            }
        group.count = static_cast<uint32_t>(out.order.size()) - group.first;
        if (group.count == 0) continue;
        const float sumLength = glm::length(sum);
        if (g != kNone && sumLength > 0) {
            group.axis = sum / sumLength;
            float cone = 0;
            for (uint32_t k = group.first; k < group.first + group.count; ++k)
                cone = std::max(cone, std::acos(std::clamp(glm::dot(group.axis, normal[out.order[k]]), -1.f, 1.f)));
            // Then every normal is within 90 degrees of the ray by more than `slack`; the test's
            // determinant keeps its sign while that outweighs its rounding (a few units, more for
            // sharp triangles, whose determinant is small for the length of their edges).
            const float slack = std::max(1e-4f, 64.f * std::numeric_limits<float>::epsilon() / sharpest);
            if (cone < 1.5f) group.skipAt = std::sin(cone) + slack;
        }
        out.groups.push_back(group);
    }
    out.grouped.reserve(count);
    for (uint32_t i : out.order) out.grouped.push_back(out.corners[i]);
}

// The triangles of the mesh as it is now. The pieces of a level share a mesh or a few, so a few
// meshes are kept; a freed mesh's entry is never taken for another.
const MeshTriangles& TrianglesOf(const Mesh& mesh) {
    struct Entry {
        Ref<Mesh> mesh;
        uint64_t version = 0;
        MeshTriangles triangles;
    };
    thread_local std::array<Entry, 4> kept;
    thread_local size_t next = 0;
    for (Entry& e : kept)
        if (e.mesh.Get() == &mesh && e.version == mesh.version()) return e.triangles;
    Entry& e = kept[next];
    next = (next + 1) % kept.size();
    const auto& v = mesh.vertices();
    const auto& tris = mesh.triangles();
    e.triangles = MeshTriangles{};
    auto& corners = e.triangles.corners;
    corners.reserve(tris.size() / 3);
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        const Vector3 v0 = v[static_cast<size_t>(tris[i])], v1 = v[static_cast<size_t>(tris[i + 1])],
                      v2 = v[static_cast<size_t>(tris[i + 2])];
        corners.push_back({v0, v1 - v0, v2 - v0});
    }
    GroupByFacing(v, tris, e.triangles);
    e.mesh = const_cast<Mesh*>(&mesh);
    e.version = mesh.version();
    return e.triangles;
}

// The nearest triangle hit so far: the smallest distance, and of equally near ones the highest
// index (a walk in index order keeping the last of the nearest).
struct NearestTriangle {
    float distance;
    int index = -1;
    Vector3 normal{0};

    // The triangle test; takes the triangle when its hit is nearer (or as near with a higher index).
    void Try(const LocalRay& ray, const TriangleCorners& tri, int triangle, bool backfaces) {
        const Vector3 v0 = tri.v0, e1 = tri.e1, e2 = tri.e2;
        Vector3 p = glm::cross(ray.direction, e2);
        float det = glm::dot(e1, p);  // positive when the ray meets the front face
        if (backfaces ? std::fabs(det) < 1e-20f : det <= 1e-20f) return;
        float inv = 1.f / det;
        Vector3 s = ray.origin - v0;
        float u = glm::dot(s, p) * inv;
        if (u < 0 || u > 1) return;
        Vector3 q = glm::cross(s, e1);
        float w = glm::dot(ray.direction, q) * inv;
        if (w < 0 || u + w > 1) return;
        float t = glm::dot(e2, q) * inv;
        if (t < 0 || t > distance || (t == distance && triangle < index)) return;
        distance = t;
        index = triangle;
        normal = glm::cross(e1, e2);
    }
};

}  // namespace

Mesh* MeshCollider::sharedMesh() const {
    if (Mesh* own = mesh_.Get()) return own;
    auto* filter = GetComponent<MeshFilter>();
    return filter ? filter->sharedMesh() : nullptr;
}

bool MeshCollider::CastRay(const Ray& ray, float maxDistance, const ColliderPose& pose,
                           RaycastHit& hit) const {
    Mesh* mesh = sharedMesh();
    if (!mesh) return false;
    const Bounds& box = mesh->bounds();
    if (convex_ || mesh->triangles().empty())
        return BoxCast(ray, maxDistance, pose, box.center, box.size(), hit);

    LocalRay local = ToLocal(ray, pose);
    // Cheap reject against the local bounds first (a ray starting inside passes).
    {
        Vector3 lo = box.min() - Vector3(1e-5f), hi = box.max() + Vector3(1e-5f);
        float tmin = 0, tmax = maxDistance;
        for (int a = 0; a < 3; ++a) {
            float o = local.origin[a], d = local.direction[a];
            if (std::fabs(d) < 1e-20f) {
                if (o < lo[a] || o > hi[a]) return false;
                continue;
            }
            float t1 = (lo[a] - o) / d, t2 = (hi[a] - o) / d;
            if (t1 > t2) std::swap(t1, t2);
            tmin = std::max(tmin, t1);
            tmax = std::min(tmax, t2);
            if (tmin > tmax) return false;
        }
    }
    // Faces are told apart in local space, where the winding is the mesh's own: a
    // mirroring transform carries the faces with their normals, as a renderer would.
    bool backfaces = Physics::queriesHitBackfaces();
    const MeshTriangles& triangles = TrianglesOf(*mesh);
    NearestTriangle nearest{maxDistance};
    const float length = glm::length(local.direction);
    if (!backfaces && !triangles.groups.empty() && length > 0 && length <= kGroupDirectionLimit) {
        const Vector3 unit = local.direction / length;
        for (const MeshTriangles::Group& group : triangles.groups) {
            if (glm::dot(unit, group.axis) >= group.skipAt) continue;
            for (uint32_t k = group.first; k < group.first + group.count; ++k)
                nearest.Try(local, triangles.grouped[k], static_cast<int>(triangles.order[k]), backfaces);
        }
    } else {
        for (size_t i = 0; i < triangles.corners.size(); ++i)
            nearest.Try(local, triangles.corners[i], static_cast<int>(i), backfaces);
    }
    if (nearest.index < 0) return false;
    hit.distance = nearest.distance;
    hit.point = ray.GetPoint(nearest.distance);
    hit.normal = NormalToWorld(local, nearest.normal);
    hit.triangleIndex = nearest.index;
    return true;
}

bool MeshCollider::ShapeReadsThroughHook() const {
    if (mesh_.Get()) return false;
    auto* filter = GetComponent<MeshFilter>();
    return filter && filter->hasReadHook();
}

uint64_t MeshCollider::ShapeStamp() const {
    Mesh* mesh = sharedMesh();
    uint64_t h = Collider::ShapeStamp();
    h = h * 1000003u ^ reinterpret_cast<uintptr_t>(mesh);
    return h * 1000003u ^ (mesh ? mesh->version() : 0);
}

Bounds MeshCollider::WorldBounds(const Matrix4x4& m) const {
    Mesh* mesh = sharedMesh();
    if (!mesh) return Bounds(Vector3(m[3]), Vector3(0));
    return TransformBounds(m, mesh->bounds());
}

}  // namespace platform
