#include "platform/physics/Collider.h"

#include <algorithm>
#include <array>
#include <cmath>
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

void Collider::PoseCache::Compute(const Collider& collider, uint64_t shapeStamp) {
    stamp = shapeStamp;
    // Affine composition, root first: world = L_root * ... * L_leaf.
    const Transform* chain[64];
    int n = 0;
    for (const Transform* t = leaf; t && n < 64; t = t->parent()) chain[n++] = t;
    glm::mat3 linear(1);
    Vector3 translation(0);
    for (int i = n - 1; i >= 0; --i) {
        const Transform* t = chain[i];
        glm::mat3 local = glm::mat3_cast(t->localRotation());
        Vector3 s = t->localScale();
        local[0] *= s.x;
        local[1] *= s.y;
        local[2] *= s.z;
        translation += linear * t->localPosition();
        linear = linear * local;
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

// The mesh's triangles as corners and edges: a cast tests every triangle, with the same
// subtractions each time, so they are made once per mesh version. The pieces of a level share a
// mesh or a few, so a few meshes are kept; a freed mesh's entry is never taken for another.
const std::vector<TriangleCorners>& CornersOf(const Mesh& mesh) {
    struct Entry {
        Ref<Mesh> mesh;
        uint64_t version = 0;
        std::vector<TriangleCorners> corners;
    };
    thread_local std::array<Entry, 4> kept;
    thread_local size_t next = 0;
    for (Entry& e : kept)
        if (e.mesh.Get() == &mesh && e.version == mesh.version()) return e.corners;
    Entry& e = kept[next];
    next = (next + 1) % kept.size();
    const auto& v = mesh.vertices();
    const auto& tris = mesh.triangles();
    e.corners.clear();
    e.corners.reserve(tris.size() / 3);
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        const Vector3 v0 = v[static_cast<size_t>(tris[i])], v1 = v[static_cast<size_t>(tris[i + 1])],
                      v2 = v[static_cast<size_t>(tris[i + 2])];
        e.corners.push_back({v0, v1 - v0, v2 - v0});
    }
    e.mesh = const_cast<Mesh*>(&mesh);
    e.version = mesh.version();
    return e.corners;
}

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
    const std::vector<TriangleCorners>& corners = CornersOf(*mesh);
    float best = maxDistance;
    int bestTriangle = -1;
    Vector3 bestNormal(0);
    for (size_t i = 0; i < corners.size(); ++i) {
        const Vector3 v0 = corners[i].v0, e1 = corners[i].e1, e2 = corners[i].e2;
        Vector3 p = glm::cross(local.direction, e2);
        float det = glm::dot(e1, p);  // positive when the ray meets the front face
        if (backfaces ? std::fabs(det) < 1e-20f : det <= 1e-20f) continue;
        float inv = 1.f / det;
        Vector3 s = local.origin - v0;
        float u = glm::dot(s, p) * inv;
        if (u < 0 || u > 1) continue;
        Vector3 q = glm::cross(s, e1);
        float w = glm::dot(local.direction, q) * inv;
        if (w < 0 || u + w > 1) continue;
        float t = glm::dot(e2, q) * inv;
        if (t < 0 || t > best) continue;
        best = t;
        bestTriangle = static_cast<int>(i);
        bestNormal = glm::cross(e1, e2);
    }
    if (bestTriangle < 0) return false;
    hit.distance = best;
    hit.point = ray.GetPoint(best);
    hit.normal = NormalToWorld(local, bestNormal);
    hit.triangleIndex = bestTriangle;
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
