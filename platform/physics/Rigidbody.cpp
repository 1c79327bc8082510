/*
 * Integrates 3D bodies one fixed step at a time. Enabled bodies register in the shared physics
 * world, and the FixedUpdate of each asks that world to step if a step is due. Between steps,
 * forces and torques gather as accelerations while impulses change the velocities at once; Step
 * then turns both into a new transform placement and clears what was gathered. The transform holds
 * the placement, so position and rotation are read from it afresh.
 */
#include "platform/physics/Rigidbody.h"

#include <cmath>

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/detail/PhysicsWorld.h"

namespace platform {

namespace {
bool Has(RigidbodyConstraints set, RigidbodyConstraints flag) {
    // Every bit of the flag must be set: FreezeRotationX alone (16) does not count as
    // FreezeRotation (112).
    return (set & flag) == flag;
}
}  // namespace

void Rigidbody::OnEnable() {
    detail::Join(detail::World().bodies, this);
}
void Rigidbody::OnDisable() {
    detail::Leave(detail::World().bodies, this);
}
void Rigidbody::FixedUpdate() {
    detail::Step3DIfDue();
}

void Rigidbody::SetMass(float mass) {
    // The negated comparison also rejects NaN, which would pass a plain test for mass <= 0.
    // AddForce divides by the mass, so it must stay positive.
    if (!(mass > 0) || !std::isfinite(mass)) {
        Debug::LogError("Rigidbody '" + gameObject().name() + "': mass " + std::to_string(mass) +
                        " is not positive; it stays " + std::to_string(mass_));
        return;
    }
    mass_ = mass;
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    // Setting the same value again returns early and so keeps the velocities and gathered forces,
    // which a real change clears.
    if (kinematic == isKinematic_) return;
    isKinematic_ = kinematic;
    velocity_ = angularVelocity_ = force_ = torque_ = Vector3(0);
}

bool Rigidbody::freezeRotation() const {
    return Has(constraints_, RigidbodyConstraints::FreezeRotation);
}

void Rigidbody::SetFreezeRotation(bool freeze) {
    // Position bits survive: FreezeAll (126) without FreezeRotation (112) leaves 14,
    // FreezePosition.
    constraints_ = freeze ? constraints_ | RigidbodyConstraints::FreezeRotation
                          : constraints_ & ~RigidbodyConstraints::FreezeRotation;
}

Vector3 Rigidbody::inertiaTensor() const {
    if (inertia_) return *inertia_;
    Vector3 size(1);
    bool any = false;
    Bounds combined;
    for (Collider* c : GetComponents<Collider>()) {
        Bounds b = c->bounds();
        // A box without size would otherwise stretch the combined one to wherever it lies.
        if (b.size() == Vector3(0)) continue;
        if (!any)
            combined = b;
        else
            combined.Encapsulate(b);
        any = true;
    }
    if (any) size = combined.size();
    Vector3 s2 = size * size;
    // Solid box formula: a unit cube of mass 1 gives 1/12 * (1 + 1), about 0.167, on each axis.
    Vector3 inertia = mass_ / 12.f * Vector3(s2.y + s2.z, s2.x + s2.z, s2.x + s2.y);
    return glm::max(inertia, Vector3(1e-6f));
}

Vector3 Rigidbody::InverseInertia() const {
    Vector3 i = inertiaTensor();
    // An axis whose set inertia is zero or less gets inverse 0, so torque in the Force and Impulse
    // modes cannot turn the body about it.
    return {i.x > 0 ? 1 / i.x : 0, i.y > 0 ? 1 / i.y : 0, i.z > 0 ? 1 / i.z : 0};
}

Vector3 Rigidbody::position() const {
    return transform().position();
}
void Rigidbody::SetPosition(Vector3 p) {
    transform().SetPosition(p);
}
Quaternion Rigidbody::rotation() const {
    return transform().rotation();
}
void Rigidbody::SetRotation(Quaternion q) {
    transform().SetRotation(q);
}

// force_ and torque_ hold the accelerations gathered for the next step.
void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (isKinematic_) return;
    switch (mode) {
        case ForceMode::Force:
            // Divided by the mass at the time of the call, so a later SetMass does not alter it.
            // With mass 2, a force of 10 adds 5 here and 0.1 to the velocity over a 0.02 step; as
            // an impulse it adds 5 at once.
            force_ += force / mass_;
            break;
        case ForceMode::Acceleration:
            force_ += force;
            break;
        case ForceMode::Impulse:
            velocity_ += force / mass_;
            break;
        case ForceMode::VelocityChange:
            velocity_ += force;
            break;
    }
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (isKinematic_) return;
    switch (mode) {
        case ForceMode::Force:
            torque_ += torque * InverseInertia();
            break;
        case ForceMode::Acceleration:
            torque_ += torque;
            break;
        case ForceMode::Impulse:
            angularVelocity_ += torque * InverseInertia();
            break;
        case ForceMode::VelocityChange:
            angularVelocity_ += torque;
            break;
    }
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode) {
    AddForce(force, mode);
    // The lever arm runs from the transform's position, which serves as the centre of mass.
    AddTorque(glm::cross(position - this->position(), force), mode);
}

void Rigidbody::AddRelativeForce(Vector3 force, ForceMode mode) {
    AddForce(rotation() * force, mode);
}

void Rigidbody::Step(float dt) {
    Transform& t = transform();
    if (isKinematic_) {
        if (movePosition_) t.SetPosition(*movePosition_);
        if (moveRotation_) t.SetRotation(*moveRotation_);
        movePosition_.reset();
        moveRotation_.reset();
        force_ = torque_ = Vector3(0);
        return;
    }
    // A requested move replaces the starting placement of a dynamic body; this step's velocity is
    // still added on top.
    Vector3 pos = movePosition_ ? *movePosition_ : t.position();
    Quaternion rot = moveRotation_ ? *moveRotation_ : t.rotation();
    movePosition_.reset();
    moveRotation_.reset();

    Vector3 acceleration = force_ + (useGravity_ ? detail::World().gravity : Vector3(0));
    velocity_ += acceleration * dt;
    // Dividing by 1 + drag * dt slows the body without ever reversing it, however large the drag:
    // drag 1 at 0.02 keeps about 98%.
    velocity_ *= 1.f / (1.f + drag_ * dt);
    angularVelocity_ += torque_ * dt;
    angularVelocity_ *= 1.f / (1.f + angularDrag_ * dt);
    float spin = glm::length(angularVelocity_);
    if (spin > maxAngularVelocity_ && spin > 0) angularVelocity_ *= maxAngularVelocity_ / spin;

    const RigidbodyConstraints axes[3][2] = {
        {RigidbodyConstraints::FreezePositionX, RigidbodyConstraints::FreezeRotationX},
        {RigidbodyConstraints::FreezePositionY, RigidbodyConstraints::FreezeRotationY},
        {RigidbodyConstraints::FreezePositionZ, RigidbodyConstraints::FreezeRotationZ}};
    // Runs after forces and gravity are added and before the body moves, so nothing gathered this
    // step leaks into a frozen axis.
    for (int a = 0; a < 3; ++a) {
        if (Has(constraints_, axes[a][0])) velocity_[a] = 0;
        if (Has(constraints_, axes[a][1])) angularVelocity_[a] = 0;
    }

    pos += velocity_ * dt;
    // Measured again because frozen axes may have shortened the vector; at zero there is no axis
    // to divide out. The turn multiplies from the left since angular velocity is about world axes,
    // and normalizing stops rounding drift.
    spin = glm::length(angularVelocity_);
    if (spin > 0) rot = glm::normalize(glm::angleAxis(spin * dt, angularVelocity_ / spin) * rot);
    t.SetPosition(pos);
    t.SetRotation(rot);
    force_ = torque_ = Vector3(0);
}

}  // namespace platform
