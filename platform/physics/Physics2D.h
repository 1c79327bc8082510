#pragma once
// 2D physics in the x-y plane: bodies, colliders for queries, hinge and fixed
// joints, ray casts and point tests.
//
// Stepping: as in 3D (see Rigidbody.h) the 2D world steps once per fixed step,
// from the FixedUpdate of the first 2D body that runs in it, or by
// Physics2D::Simulate. One step:
//   1. every dynamic body: velocity += (gravity * gravityScale + force / mass) * dt,
//      velocity *= 1 / (1 + drag * dt); angular velocity likewise with torque over
//      inertia and angularDrag; position += velocity * dt, rotation += angular
//      velocity * dt. A kinematic body moves by its velocity; a static one not at all.
//   2. joints as position constraints: every enabled joint is projected
//      velocityIterations times in enable order, moving the dynamic bodies in
//      proportion to their inverse mass and inertia; frozen axes do not move.
//   3. bodies moved by a joint take their velocity from where the projection left them.
// Steps 1 to 3 run positionIterations times, each over that share of the step.
// Finally positions and rotations (about z) are written to the transforms and
// forces clear. A joint takes its automatic connected anchor and its reference
// angle from the placement at the start of its first step.
// Bodies do not collide with one another; colliders serve queries.
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/render/Geometry.h"

namespace platform {

class Rigidbody2D;
class Collider2D;

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };
enum class ForceMode2D { Force = 0, Impulse = 1 };
enum class RigidbodyConstraints2D : int32_t {
    None = 0,
    FreezePositionX = 1,
    FreezePositionY = 2,
    FreezePosition = 3,
    FreezeRotation = 4,
    FreezeAll = 7,
};
constexpr RigidbodyConstraints2D operator|(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
    return static_cast<RigidbodyConstraints2D>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr bool HasFlag(RigidbodyConstraints2D set, RigidbodyConstraints2D flag) {
    return (static_cast<int32_t>(set) & static_cast<int32_t>(flag)) != 0;
}

class Rigidbody2D : public Behaviour {
  public:
    RigidbodyType2D bodyType() const { return bodyType_; }
    void SetBodyType(RigidbodyType2D type);
    bool isKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }
    void SetIsKinematic(bool kinematic) {
        SetBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
    }
    bool simulated() const { return simulated_; }
    void SetSimulated(bool s) { simulated_ = s; }

    float mass() const { return mass_; }
    // A mass that is not positive is logged and the old one kept.
    void SetMass(float mass);
    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float g) { gravityScale_ = g; }
    float drag() const { return drag_; }
    void SetDrag(float d) { drag_ = d < 0 ? 0 : d; }
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float d) { angularDrag_ = d < 0 ? 0 : d; }
    RigidbodyConstraints2D constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints2D c) { constraints_ = c; }
    bool freezeRotation() const { return HasFlag(constraints_, RigidbodyConstraints2D::FreezeRotation); }
    void SetFreezeRotation(bool freeze);
    // Until set: from the body's 2D colliders (the first one's shape), a unit
    // square without colliders, for this mass.
    float inertia() const;
    void SetInertia(float inertia) { inertia_ = inertia; }

    Vector2 velocity() const { return velocity_; }
    void SetVelocity(Vector2 v) { velocity_ = v; }
    // Degrees per second.
    float angularVelocity() const { return angularVelocity_; }
    void SetAngularVelocity(float w) { angularVelocity_ = w; }

    // The transform's world x, y and rotation about z (degrees).
    Vector2 position() const;
    void SetPosition(Vector2 p);
    float rotation() const;
    void SetRotation(float degrees);
    void MovePosition(Vector2 p) { movePosition_ = p; }
    void MoveRotation(float degrees) { moveRotation_ = degrees; }

    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
    void AddForceAtPosition(Vector2 force, Vector2 position, ForceMode2D mode = ForceMode2D::Force);
    // A point of the body (in its local space) in world space, and back.
    Vector2 GetPoint(Vector2 worldPoint) const;
    Vector2 GetRelativePoint(Vector2 localPoint) const;

    bool IsAwake() const { return true; }
    void WakeUp() {}

    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

  private:
    friend struct Physics2DStepper;
    RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
    bool simulated_ = true;
    float mass_ = 1, gravityScale_ = 1, drag_ = 0, angularDrag_ = 0.05f;
    RigidbodyConstraints2D constraints_ = RigidbodyConstraints2D::None;
    std::optional<float> inertia_;
    Vector2 velocity_{0, 0};
    float angularVelocity_ = 0;
    Vector2 force_{0, 0};
    float torque_ = 0;
    std::optional<Vector2> movePosition_;
    std::optional<float> moveRotation_;
    // Step state.
    Vector2 pos_{0, 0}, prevPos_{0, 0};
    float angle_ = 0, prevAngle_ = 0;
    float invMassX_ = 0, invMassY_ = 0, invInertia_ = 0;  // per radian
    bool moved_ = false;
};

// One hit of a 2D cast; false when nothing was hit. Pointers are valid within the frame.
struct RaycastHit2D {
    Vector2 point{0, 0};
    Vector2 normal{0, 0};
    float distance = 0;
    // Distance over the cast's length (0 for an unlimited cast).
    float fraction = 0;
    Collider2D* collider = nullptr;

    Rigidbody2D* rigidbody() const;
    Transform* transform() const;
    explicit operator bool() const { return collider != nullptr; }
};

class Collider2D : public Behaviour {
  public:
    Vector2 offset() const { return offset_; }
    void SetOffset(Vector2 o) { offset_ = o; }
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool t) { isTrigger_ = t; }
    Rigidbody2D* attachedRigidbody() const;
    // World-space box around the shape (zero depth); empty while disabled or inactive.
    Bounds bounds() const;
    bool OverlapPoint(Vector2 point) const;

    // The shape in world space: the ray's entry (a ray starting inside hits at 0).
    virtual bool CastRay(Vector2 origin, Vector2 direction, float maxDistance, RaycastHit2D& hit) const = 0;
    virtual bool Contains(Vector2 worldPoint) const = 0;
    virtual Bounds WorldBounds() const = 0;
    // About the body's centre for a unit mass (for the default inertia).
    virtual float UnitInertia() const = 0;

    void OnEnable() override;
    void OnDisable() override;

  private:
    Vector2 offset_{0, 0};
    bool isTrigger_ = false;
};

class CircleCollider2D : public Collider2D {
  public:
    // Scaled by the larger of the object's world x and y scale.
    float radius() const { return radius_; }
    void SetRadius(float r) { radius_ = r; }

    bool CastRay(Vector2 origin, Vector2 direction, float maxDistance, RaycastHit2D& hit) const override;
    bool Contains(Vector2 worldPoint) const override;
    Bounds WorldBounds() const override;
    float UnitInertia() const override;

  private:
    void WorldCircle(Vector2& centre, float& radius) const;
    float radius_ = 0.5f;
};

class BoxCollider2D : public Collider2D {
  public:
    Vector2 size() const { return size_; }
    void SetSize(Vector2 s) { size_ = s; }

    bool CastRay(Vector2 origin, Vector2 direction, float maxDistance, RaycastHit2D& hit) const override;
    bool Contains(Vector2 worldPoint) const override;
    Bounds WorldBounds() const override;
    float UnitInertia() const override;

  private:
    Vector2 size_{1, 1};
};

enum class CapsuleDirection2D { Vertical = 0, Horizontal = 1 };

class CapsuleCollider2D : public Collider2D {
  public:
    // The whole capsule; the round ends have the smaller side as diameter.
    Vector2 size() const { return size_; }
    void SetSize(Vector2 s) { size_ = s; }
    CapsuleDirection2D direction() const { return direction_; }
    void SetDirection(CapsuleDirection2D d) { direction_ = d; }

    bool CastRay(Vector2 origin, Vector2 direction, float maxDistance, RaycastHit2D& hit) const override;
    bool Contains(Vector2 worldPoint) const override;
    Bounds WorldBounds() const override;
    float UnitInertia() const override;

  private:
    // World centre, unit axis along the long side, half length of the core segment, radius.
    void WorldShape(Vector2& centre, Vector2& axis, float& halfCore, float& radius) const;
    Vector2 size_{0.5f, 1.f};
    CapsuleDirection2D direction_ = CapsuleDirection2D::Vertical;
};

// Joins the body on its object to another body, or to a point of the world when
// it has none. A joint whose object has no body, or whose connected body was set
// and has since been destroyed, does nothing.
class Joint2D : public Behaviour {
  public:
    Rigidbody2D* connectedBody() const { return connected_.Get(); }
    void SetConnectedBody(Rigidbody2D* body);
    bool enableCollision() const { return enableCollision_; }
    void SetEnableCollision(bool e) { enableCollision_ = e; }
    float breakForce() const { return breakForce_; }
    void SetBreakForce(float f) { breakForce_ = f; }
    Rigidbody2D* attachedRigidbody() const;

    // One projection pass (called by the world).
    virtual void Solve() = 0;
    // Called once at the start of a step, before the first pass, when the joint is usable.
    virtual void Prepare() {}
    // Forgets what was taken at the first step (connected anchor, reference angle).
    virtual void Reconfigure() {}

    void OnEnable() override;
    void OnDisable() override;

  protected:
    friend struct Physics2DStepper;
    bool Usable() const;
    Ref<Rigidbody2D> connected_;
    bool hasConnected_ = false;
    // Taken at the start of each step.
    bool usable_ = false;
    Rigidbody2D* own_ = nullptr;
    Rigidbody2D* other_ = nullptr;

  private:
    bool enableCollision_ = false;
    float breakForce_ = std::numeric_limits<float>::infinity();
};

class AnchoredJoint2D : public Joint2D {
  public:
    // In the body's local space.
    Vector2 anchor() const { return anchor_; }
    void SetAnchor(Vector2 a);
    // In the connected body's local space, or in world space without one.
    Vector2 connectedAnchor() const;
    void SetConnectedAnchor(Vector2 a) { connectedAnchor_ = a; }
    // While on, the connected anchor is taken, at the joint's first step, from
    // where the anchor then lies; setting the anchor or the body takes it again.
    bool autoConfigureConnectedAnchor() const { return autoConfigure_; }
    void SetAutoConfigureConnectedAnchor(bool on) { autoConfigure_ = on; }

    void Prepare() override;
    void Solve() override;
    void Reconfigure() override { configured_ = false; }

  protected:
    // Pulls the two anchor points together.
    void SolvePoint();
    // Keeps the body's angle minus the connected angle within [lo, hi].
    void SolveAngle(float lo, float hi);
    // Body angle minus connected body angle (degrees; the world counts as 0).
    float RelativeAngle() const;
    bool configured_ = false;

  private:
    Vector2 ownScale_{1, 1}, otherScale_{1, 1};
    Vector2 anchor_{0, 0};
    Vector2 connectedAnchor_{0, 0};
    bool autoConfigure_ = true;
};

struct JointAngleLimits2D {
    float min = 0;  // degrees
    float max = 0;
};

class HingeJoint2D : public AnchoredJoint2D {
  public:
    bool useLimits() const { return useLimits_; }
    void SetUseLimits(bool u) { useLimits_ = u; }
    JointAngleLimits2D limits() const { return limits_; }
    void SetLimits(JointAngleLimits2D l) { limits_ = l; }
    bool useMotor() const { return useMotor_; }
    void SetUseMotor(bool m) { useMotor_ = m; }
    // The body's angle to the connected body, less the angle they had when joined.
    float jointAngle() const;
    float referenceAngle() const { return referenceAngle_; }

    void Prepare() override;
    void Solve() override;
    void Reconfigure() override {
        AnchoredJoint2D::Reconfigure();
        referenced_ = false;
    }

  private:
    bool useLimits_ = false, useMotor_ = false, referenced_ = false;
    JointAngleLimits2D limits_;
    float referenceAngle_ = 0;
};

// Holds the body at its anchor and at the angle it had when joined.
class FixedJoint2D : public AnchoredJoint2D {
  public:
    float dampingRatio() const { return dampingRatio_; }
    void SetDampingRatio(float d) { dampingRatio_ = d; }
    float frequency() const { return frequency_; }
    void SetFrequency(float f) { frequency_ = f; }
    float referenceAngle() const { return referenceAngle_; }

    void Prepare() override;
    void Solve() override;
    void Reconfigure() override {
        AnchoredJoint2D::Reconfigure();
        referenced_ = false;
    }

  private:
    float dampingRatio_ = 0, frequency_ = 0, referenceAngle_ = 0;
    bool referenced_ = false;
};

class Physics2D {
  public:
    static constexpr int32_t IgnoreRaycastLayer = 1 << 2;
    static constexpr int32_t DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int32_t AllLayers = ~0;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    static Vector2 gravity();
    static void SetGravity(Vector2 g);
    static int velocityIterations();
    static void SetVelocityIterations(int n);
    static int positionIterations();
    static void SetPositionIterations(int n);
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);
    // Whether a cast reports the colliders it starts in (at distance 0, default true).
    static bool queriesStartInColliders();
    static void SetQueriesStartInColliders(bool hit);
    static bool autoSimulation();
    static void SetAutoSimulation(bool on);
    static void Simulate(float step);

    // The nearest hit; a cast from inside a collider hits it at 0 with the normal
    // against the direction.
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = Infinity,
                                int32_t layerMask = DefaultRaycastLayers);
    // Every hit, nearest first.
    static std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance = Infinity,
                                                int32_t layerMask = DefaultRaycastLayers);
    // The nearest hits that fit, nearest first.
    static int RaycastNonAlloc(Vector2 origin, Vector2 direction, std::span<RaycastHit2D> results,
                               float distance = Infinity, int32_t layerMask = DefaultRaycastLayers);
    // The first collider (in enable order) containing the point.
    static Collider2D* OverlapPoint(Vector2 point, int32_t layerMask = DefaultRaycastLayers);
    static std::vector<Collider2D*> OverlapPointAll(Vector2 point, int32_t layerMask = DefaultRaycastLayers);

    // Remembered per pair until either collider is disabled.
    static void IgnoreCollision(const Collider2D* a, const Collider2D* b, bool ignore = true);
    static bool GetIgnoreCollision(const Collider2D* a, const Collider2D* b);
};

}  // namespace platform
