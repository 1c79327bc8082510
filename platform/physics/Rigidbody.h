#pragma once
// 3D rigid bodies, integrated simply and deterministically.
//
// Stepping: every fixed step (Time::fixedDeltaTime, during the engine's
// FixedUpdate phase) the world steps once, from the FixedUpdate of the first body
// that runs in that step: so behaviours created before any body see their
// FixedUpdate run before the step, later ones after it. Physics::Simulate steps
// by hand (with autoSimulation off, only that steps).
//
// One step of a dynamic (non-kinematic) body, in this order: the position and
// rotation are read from the transform; velocity += (gravity if used + force /
// mass) * dt; velocity *= 1 / (1 + drag * dt); angular velocity likewise with
// the torque over the inertia and angularDrag, capped at maxAngularVelocity;
// frozen axes are zeroed; position += velocity * dt, the rotation turns by the
// angular velocity * dt; both are written back to the transform; forces are
// cleared. Impulses and velocity changes act at once. A kinematic body only
// moves to where MovePosition/MoveRotation asked. Bodies do not collide.
#include <cstdint>
#include <optional>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace platform {

enum class ForceMode { Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 5 };

enum class RigidbodyConstraints : int32_t {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int32_t>(a) & static_cast<int32_t>(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
    return static_cast<RigidbodyConstraints>(~static_cast<int32_t>(a) & 126);
}

// Kept as data; every mode steps the same way here.
enum class CollisionDetectionMode {
    Discrete = 0,
    Continuous = 1,
    ContinuousDynamic = 2,
    ContinuousSpeculative = 3
};
enum class RigidbodyInterpolation { None = 0, Interpolate = 1, Extrapolate = 2 };

class Rigidbody : public Behaviour {
  public:
    float mass() const { return mass_; }
    // A mass that is not positive is logged and the old one kept.
    void SetMass(float mass);
    float drag() const { return drag_; }
    void SetDrag(float d) { drag_ = d < 0 ? 0 : d; }
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float d) { angularDrag_ = d < 0 ? 0 : d; }
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use) { useGravity_ = use; }
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);
    RigidbodyConstraints constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints c) { constraints_ = c; }
    bool freezeRotation() const;
    void SetFreezeRotation(bool freeze);
    CollisionDetectionMode collisionDetectionMode() const { return collisionMode_; }
    void SetCollisionDetectionMode(CollisionDetectionMode m) { collisionMode_ = m; }
    RigidbodyInterpolation interpolation() const { return interpolation_; }
    void SetInterpolation(RigidbodyInterpolation i) { interpolation_ = i; }
    bool detectCollisions() const { return detectCollisions_; }
    void SetDetectCollisions(bool d) { detectCollisions_ = d; }

    Vector3 velocity() const { return velocity_; }
    void SetVelocity(Vector3 v) { velocity_ = v; }
    // Radians per second about world axes.
    Vector3 angularVelocity() const { return angularVelocity_; }
    void SetAngularVelocity(Vector3 w) { angularVelocity_ = w; }
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void SetMaxAngularVelocity(float w) { maxAngularVelocity_ = w < 0 ? 0 : w; }
    // Diagonal, about world axes. Until set: a solid box the size of the body's
    // colliders' combined local bounds (a unit cube without colliders) of this mass.
    Vector3 inertiaTensor() const;
    void SetInertiaTensor(Vector3 inertia) { inertia_ = inertia; }

    // The transform's world placement.
    Vector3 position() const;
    void SetPosition(Vector3 p);
    Quaternion rotation() const;
    void SetRotation(Quaternion q);
    // Applied at the next step.
    void MovePosition(Vector3 p) { movePosition_ = p; }
    void MoveRotation(Quaternion q) { moveRotation_ = q; }

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force);

    bool IsSleeping() const { return false; }
    void WakeUp() {}

    // One integration step (called by the world).
    void Step(float dt);

    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

  private:
    Vector3 InverseInertia() const;
    float mass_ = 1, drag_ = 0, angularDrag_ = 0.05f, maxAngularVelocity_ = 7;
    bool useGravity_ = true, isKinematic_ = false, detectCollisions_ = true;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    CollisionDetectionMode collisionMode_ = CollisionDetectionMode::Discrete;
    RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;
    Vector3 velocity_{0, 0, 0}, angularVelocity_{0, 0, 0};
    Vector3 force_{0, 0, 0}, torque_{0, 0, 0};
    std::optional<Vector3> inertia_;
    std::optional<Vector3> movePosition_;
    std::optional<Quaternion> moveRotation_;
};

}  // namespace platform
