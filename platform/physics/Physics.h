#pragma once
// 3D physics queries and the world settings.
//
// Ray casts test the enabled colliders on active objects of the loaded scenes
// whose object's layer is in the mask, up to the maximum distance. The first-hit
// form answers the nearest hit (on equal distances, the collider enabled first).
// RaycastNonAlloc fills the caller's fixed-size buffer with hits in no particular
// order, drops those that do not fit and answers how many it wrote; RaycastAll
// answers every hit, also unsorted. A zero direction or a negative distance hits
// nothing.
//
// Bodies step in fixed steps: see Rigidbody.h.
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"

namespace platform {

enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

class Physics {
  public:
    static constexpr int32_t IgnoreRaycastLayer = 1 << 2;
    static constexpr int32_t DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int32_t AllLayers = ~0;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    static Vector3 gravity();
    static void SetGravity(Vector3 g);
    // Whether casts report trigger colliders when asked to UseGlobal (default true).
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);
    // Whether mesh colliders report back faces (default false).
    static bool queriesHitBackfaces();
    static void SetQueriesHitBackfaces(bool hit);
    // When off, bodies stand still until Simulate is called (default on).
    static bool autoSimulation();
    static void SetAutoSimulation(bool on);
    // Steps every 3D body once by that many seconds.
    static void Simulate(float step);
    // Transforms are read at every query and step; kept for callers that ask.
    static void SyncTransforms() {}

    static bool Raycast(const Ray& ray, float maxDistance = Infinity,
                        int32_t layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance = Infinity,
                        int32_t layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Infinity,
                        int32_t layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hitInfo, float maxDistance = Infinity,
                        int32_t layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    static int RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> results, float maxDistance = Infinity,
                               int32_t layerMask = DefaultRaycastLayers,
                               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static int RaycastNonAlloc(Vector3 origin, Vector3 direction, std::span<RaycastHit> results,
                               float maxDistance = Infinity, int32_t layerMask = DefaultRaycastLayers,
                               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    static std::vector<RaycastHit> RaycastAll(
        const Ray& ray, float maxDistance = Infinity, int32_t layerMask = DefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> RaycastAll(
        Vector3 origin, Vector3 direction, float maxDistance = Infinity,
        int32_t layerMask = DefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
};

}  // namespace platform
