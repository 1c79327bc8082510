#pragma once
// The physics world's private state, shared by the physics sources only: the
// enabled colliders, bodies and joints (each list in enable order; a component
// joins in its enable handler and leaves in its disable handler, so the lists
// hold exactly the live, enabled components of active scene objects) and the
// world settings.
#include <algorithm>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "platform/engine/Math.h"

namespace platform {
class Collider;
class Rigidbody;
class Collider2D;
class Rigidbody2D;
class Joint2D;
}  // namespace platform

namespace platform::detail {

// The bounding spheres of the enabled colliders, by their index in the list, as of the versions
// they were taken at. A frame casts many rays into a scene that does not move between them (the
// automatic player's look, the knit picker's view search): each ray then reads these spheres
// instead of checking every collider's transform chain again.
struct ColliderBoundsCache {
    uint64_t placement = 0, hierarchy = 0, meshes = 0, shapes = 0, list = 0;
    std::vector<Vector4> spheres;  // centre, radius
    // Colliders whose shape a read hook may change at any read: re-read before every cast.
    std::vector<uint32_t> hooked;
    std::vector<uint8_t> isHooked;  // by index
    // Nothing changed while the spheres were taken: every other collider's kept pose is current
    // for as long as the versions above still hold.
    bool posesKept = false;
};

struct PhysicsWorld {
    std::vector<Collider*> colliders;
    // Grows whenever a collider joins or leaves the list.
    uint64_t collidersVersion = 1;
    ColliderBoundsCache bounds;
    std::vector<Rigidbody*> bodies;
    std::vector<Collider2D*> colliders2D;
    std::vector<Rigidbody2D*> bodies2D;
    std::vector<Joint2D*> joints2D;
    std::set<std::pair<const Collider2D*, const Collider2D*>> ignored2D;

    Vector3 gravity{0, -9.81f, 0};
    bool queriesHitTriggers = true, queriesHitBackfaces = false, autoSimulation = true;
    Vector2 gravity2D{0, -9.81f};
    int velocityIterations = 8, positionIterations = 3;
    bool queriesHitTriggers2D = true, queriesStartInColliders = true, autoSimulation2D = true;

    // The fixed step last simulated automatically: frame and fixed time.
    int steppedFrame = -1;
    float steppedFixedTime = -1;
    int stepped2DFrame = -1;
    float stepped2DFixedTime = -1;

    // Buffers a step copies the lists into, kept so that a step allocates nothing once they have
    // grown to the scene's size.
    std::vector<Rigidbody*> stepBodies;
    std::vector<Rigidbody2D*> stepBodies2D;
    std::vector<Joint2D*> stepJoints2D;
};

// A step's snapshot list: takes the world's kept buffer for the step and gives it back emptied
// at its end. A step run inside another (code a step calls simulating again) finds the buffer
// taken and starts from an empty one of its own, so the outer step's list stays whole.
template <class T>
struct StepScratch {
    explicit StepScratch(std::vector<T*>& kept) : kept_(kept) { list.swap(kept_); }
    ~StepScratch() {
        list.clear();
        kept_.swap(list);
    }
    StepScratch(const StepScratch&) = delete;
    StepScratch& operator=(const StepScratch&) = delete;
    std::vector<T*> list;

  private:
    std::vector<T*>& kept_;
};

PhysicsWorld& World();

// The engine pairs every enable handler with one disable handler, so an item is
// never in a list twice.
template <class T>
void Join(std::vector<T*>& list, T* item) {
    list.push_back(item);
}

template <class T>
void Leave(std::vector<T*>& list, T* item) {
    std::erase(list, item);
}

// Steps the 3D or 2D world once if this fixed step has not yet been simulated.
void Step3DIfDue();
void Step2DIfDue();

}  // namespace platform::detail
