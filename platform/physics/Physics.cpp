#include "platform/physics/Physics.h"

#include <algorithm>
#include <vector>

#include "platform/engine/Transform.h"
#include "platform/render/Mesh.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/detail/PhysicsWorld.h"

namespace platform {

namespace detail {

PhysicsWorld& World() {
    static PhysicsWorld world;
    return world;
}

void Step3DIfDue() {
    auto& w = World();
    if (!w.autoSimulation) return;
    int frame = Time::frameCount();
    float fixedTime = Time::fixedTime();
    if (frame == w.steppedFrame && fixedTime == w.steppedFixedTime) return;
    w.steppedFrame = frame;
    w.steppedFixedTime = fixedTime;
    Physics::Simulate(Time::fixedDeltaTime());
}

}  // namespace detail

namespace {

bool InMask(int32_t mask, int32_t layer) {
    return layer >= 0 && layer < 32 && ((mask >> layer) & 1) != 0;
}

// Whether the ray may meet the sphere within the distance (cheap, conservative).
bool MayHit(const Ray& ray, float maxDistance, Vector3 centre, float radius) {
    Vector3 oc = centre - ray.origin;
    float r2 = radius * radius;
    float along = glm::dot(oc, ray.direction);
    float off2 = glm::dot(oc, oc) - along * along;
    if (off2 > r2) return false;
    if (glm::dot(oc, oc) <= r2) return true;  // starts inside the sphere
    return along >= 0 && along - radius <= maxDistance;
}

Vector4 SphereOf(const ColliderPose& pose) {
    return Vector4(pose.boundCenter, pose.boundRadius);
}

// Whether nothing the cached spheres depend on changed since they were taken.
bool BoundsCurrent(const detail::PhysicsWorld& w) {
    const auto& cache = w.bounds;
    return cache.placement == detail::placementVersion && cache.hierarchy == detail::hierarchyVersion &&
           cache.meshes == Mesh::anyVersion() && cache.shapes == Collider::anyShapeVersion() &&
           cache.list == w.collidersVersion;
}

// Brings the cached bounding spheres up to date: all of them when anything they depend on
// changed since they were taken, else only those a read hook may have changed.
void RefreshBounds(detail::PhysicsWorld& w) {
    auto& cache = w.bounds;
    if (BoundsCurrent(w) && cache.spheres.size() == w.colliders.size()) {
        for (uint32_t i : cache.hooked) cache.spheres[i] = SphereOf(w.colliders[i]->pose());
        return;
    }
    const uint64_t before[] = {detail::placementVersion, detail::hierarchyVersion, Mesh::anyVersion(),
                               Collider::anyShapeVersion(), w.collidersVersion};
    cache.spheres.resize(w.colliders.size());
    cache.isHooked.assign(w.colliders.size(), 0);
    cache.hooked.clear();
    for (size_t i = 0; i < w.colliders.size(); ++i) {
        const Collider* c = w.colliders[i];
        cache.spheres[i] = SphereOf(c->pose());
        if (c->ShapeReadsThroughHook()) {
            cache.hooked.push_back(static_cast<uint32_t>(i));
            cache.isHooked[i] = 1;
        }
    }
    // Taken after the reads: a read hook that rebuilt a mesh above is part of what was read.
    cache.placement = detail::placementVersion;
    cache.hierarchy = detail::hierarchyVersion;
    cache.meshes = Mesh::anyVersion();
    cache.shapes = Collider::anyShapeVersion();
    cache.list = w.collidersVersion;
    // A read that changed something may have left a pose taken before it behind.
    cache.posesKept = before[0] == cache.placement && before[1] == cache.hierarchy && before[2] == cache.meshes &&
                      before[3] == cache.shapes && before[4] == cache.list;
}

// The collider's current pose: the kept one while the refresh vouches for it (the shape tests of
// a cast are many, and checking the transform chain again for each was a good share of a cast),
// else checked as usual.
const ColliderPose& PoseOf(const detail::PhysicsWorld& w, size_t index) {
    const Collider* c = w.colliders[index];
    if (w.bounds.posesKept && !w.bounds.isHooked[index] && BoundsCurrent(w)) return c->keptPose();
    return c->pose();
}

// Calls onHit(hit) for every collider the ray meets, in enable order, until it answers false.
template <class OnHit>
void Cast(const Ray& ray, float maxDistance, int32_t layerMask, QueryTriggerInteraction triggers,
          OnHit&& onHit) {
    if (!(maxDistance >= 0)) return;
    Ray unit(ray.origin, ray.direction);
    if (glm::dot(unit.direction, unit.direction) == 0) return;
    auto& w = detail::World();
    bool hitTriggers = triggers == QueryTriggerInteraction::Collide ||
                       (triggers == QueryTriggerInteraction::UseGlobal && w.queriesHitTriggers);
    RefreshBounds(w);
    // The spheres are read by index: nothing below adds or removes a collider.
    const size_t count = w.colliders.size();
    for (size_t i = 0; i < count; ++i) {
        // The bounding sphere first: it touches the least memory.
        const Vector4& sphere = w.bounds.spheres[i];
        if (!MayHit(unit, maxDistance, Vector3(sphere), sphere.w)) continue;
        Collider* c = w.colliders[i];
        if (c->isTrigger() && !hitTriggers) continue;
        if (!c->IsAlive() || !InMask(layerMask, c->gameObject().layer())) continue;
        RaycastHit hit;
        if (!c->CastRay(unit, maxDistance, PoseOf(w, i), hit)) continue;
        hit.collider = c;
        if (!onHit(hit)) return;
    }
}

// The nearest collider the ray meets, with its hit; the earliest enabled of equally near ones, as
// a walk in enable order keeping the first of the nearest would answer. The colliders are tried
// nearest bounding sphere first, and the walk stops at the first sphere that starts beyond the
// nearest hit found: a layered model has many pieces behind the one in front, and their triangle
// tests were most of a tap's cost.
bool CastNearest(const Ray& ray, float maxDistance, int32_t layerMask, QueryTriggerInteraction triggers,
                 RaycastHit& nearest) {
    if (!(maxDistance >= 0)) return false;
    Ray unit(ray.origin, ray.direction);
    if (glm::dot(unit.direction, unit.direction) == 0) return false;
    auto& w = detail::World();
    bool hitTriggers = triggers == QueryTriggerInteraction::Collide ||
                       (triggers == QueryTriggerInteraction::UseGlobal && w.queriesHitTriggers);
    RefreshBounds(w);
    struct Candidate {
        float from;  // where along the ray the bounding sphere starts (0 when the ray starts inside)
        uint32_t index;
    };
    // One list per thread, kept between casts; a cast from inside a collider's read hook takes a
    // list of its own rather than the one being walked.
    thread_local std::vector<Candidate> kept;
    thread_local bool keptInUse = false;
    std::vector<Candidate> own;
    std::vector<Candidate>& candidates = keptInUse ? own : kept;
    const bool usesKept = !keptInUse;
    keptInUse = true;
    struct Release {
        bool active;
        ~Release() {
            if (active) keptInUse = false;
        }
    } release{usesKept};
    candidates.clear();
    const size_t count = w.colliders.size();
    for (size_t i = 0; i < count; ++i) {
        const Vector4& sphere = w.bounds.spheres[i];
        if (!MayHit(unit, maxDistance, Vector3(sphere), sphere.w)) continue;
        const Vector3 oc = Vector3(sphere) - unit.origin;
        const float from = std::max(0.f, glm::dot(oc, unit.direction) - sphere.w);
        candidates.push_back({from, static_cast<uint32_t>(i)});
    }
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        return a.from < b.from || (a.from == b.from && a.index < b.index);
    });
    bool any = false;
    uint32_t nearestIndex = 0;
    for (const Candidate& candidate : candidates) {
        // Nothing in this sphere or the ones after it can be nearer; an equally near hit of an
        // earlier collider could still be, so only a sphere starting beyond stops (with a margin
        // for rounding, on top of the spheres' own).
        if (any && candidate.from > nearest.distance + 1e-5f * (1.f + nearest.distance)) break;
        Collider* c = w.colliders[candidate.index];
        if (c->isTrigger() && !hitTriggers) continue;
        if (!c->IsAlive() || !InMask(layerMask, c->gameObject().layer())) continue;
        RaycastHit hit;
        if (!c->CastRay(unit, maxDistance, PoseOf(w, candidate.index), hit)) continue;
        if (any && !(hit.distance < nearest.distance ||
                     (hit.distance == nearest.distance && candidate.index < nearestIndex)))
            continue;
        hit.collider = c;
        nearest = hit;
        nearestIndex = candidate.index;
        any = true;
    }
    return any;
}

}  // namespace

Vector3 Physics::gravity() {
    return detail::World().gravity;
}
void Physics::SetGravity(Vector3 g) {
    detail::World().gravity = g;
}
bool Physics::queriesHitTriggers() {
    return detail::World().queriesHitTriggers;
}
void Physics::SetQueriesHitTriggers(bool hit) {
    detail::World().queriesHitTriggers = hit;
}
bool Physics::queriesHitBackfaces() {
    return detail::World().queriesHitBackfaces;
}
void Physics::SetQueriesHitBackfaces(bool hit) {
    detail::World().queriesHitBackfaces = hit;
}
bool Physics::autoSimulation() {
    return detail::World().autoSimulation;
}
void Physics::SetAutoSimulation(bool on) {
    detail::World().autoSimulation = on;
}

void Physics::Simulate(float step) {
    if (!(step > 0)) return;
    // A copy: a body may be disabled by code reading the transforms we write.
    auto& w = detail::World();
    detail::StepScratch<Rigidbody> scratch(w.stepBodies);
    std::vector<Rigidbody*>& bodies = scratch.list;
    bodies.assign(w.bodies.begin(), w.bodies.end());
    for (Rigidbody* body : bodies)
        if (body->IsAlive()) body->Step(step);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int32_t layerMask,
                      QueryTriggerInteraction triggers) {
    bool any = false;
    Cast(ray, maxDistance, layerMask, triggers, [&](const RaycastHit&) {
        any = true;
        return false;
    });
    return any;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance, int32_t layerMask,
                      QueryTriggerInteraction triggers) {
    RaycastHit best;
    const bool any = CastNearest(ray, maxDistance, layerMask, triggers, best);
    if (any) hitInfo = best;
    return any;
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int32_t layerMask,
                      QueryTriggerInteraction triggers) {
    return Raycast(Ray(origin, direction), maxDistance, layerMask, triggers);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hitInfo, float maxDistance,
                      int32_t layerMask, QueryTriggerInteraction triggers) {
    return Raycast(Ray(origin, direction), hitInfo, maxDistance, layerMask, triggers);
}

int Physics::RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> results, float maxDistance,
                             int32_t layerMask, QueryTriggerInteraction triggers) {
    size_t count = 0;
    if (results.empty()) return 0;
    Cast(ray, maxDistance, layerMask, triggers, [&](const RaycastHit& hit) {
        results[count++] = hit;
        return count < results.size();
    });
    return static_cast<int>(count);
}

int Physics::RaycastNonAlloc(Vector3 origin, Vector3 direction, std::span<RaycastHit> results,
                             float maxDistance, int32_t layerMask, QueryTriggerInteraction triggers) {
    return RaycastNonAlloc(Ray(origin, direction), results, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int32_t layerMask,
                                            QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits;
    Cast(ray, maxDistance, layerMask, triggers, [&](const RaycastHit& hit) {
        hits.push_back(hit);
        return true;
    });
    return hits;
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                            int32_t layerMask, QueryTriggerInteraction triggers) {
    return RaycastAll(Ray(origin, direction), maxDistance, layerMask, triggers);
}

}  // namespace platform
