/*
 * Steps 2D rigid bodies held together by joints, and answers ray and point queries against 2D
 * colliders. Bodies, colliders and joints register themselves in the lists of detail::World() when
 * enabled and leave them when disabled; the stepper and the queries both walk those lists. A step
 * copies transforms into solver fields, alternates integration with joint passes that move
 * positions directly, derives velocities from the motion that resulted, and writes the transforms
 * back once at the end. Colliders take part in a step through the inertia they supply, while the
 * queries read their transforms afresh on each call.
 */
#include "platform/physics/Physics2D.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/physics/detail/PhysicsWorld.h"
#include "platform/physics/detail/Slab.h"

namespace platform {

namespace {

constexpr float kRadToDeg = 57.29578f;
constexpr float kDegToRad = 0.017453292f;

// The z part of the 3D cross product: positive when b lies counter-clockwise of a, so Cross((1,0),
// (0,1)) is 1. It serves as determinant, lever arm and torque below.
float Cross(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}

Vector2 Rotate(Vector2 v, float degrees) {
    float c = std::cos(degrees * kDegToRad), s = std::sin(degrees * kDegToRad);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

// The difference of two angles in degrees, in (-180, 180].
float DeltaAngle(float a) {
    // fmod keeps the sign of its input and leaves a value strictly between -360 and 360, so one
    // correction is enough: 350 becomes -10, and -180 becomes 180.
    a = std::fmod(a, 360.f);
    if (a > 180.f) a -= 360.f;
    if (a <= -180.f) a += 360.f;
    return a;
}

// Measures where the rotated x axis points once projected on the plane. The answer lies within
// half a turn either way, so whole turns are lost whenever an angle is read back from a transform.
float AngleAboutZ(const Quaternion& q) {
    Vector3 x = q * Vector3(1, 0, 0);
    return std::atan2(x.y, x.x) * kRadToDeg;
}

// The range test comes first because shifting a 32-bit value by a negative count or by 32 and more
// is undefined.
bool InMask(int32_t mask, int32_t layer) {
    return layer >= 0 && layer < 32 && ((mask >> layer) & 1) != 0;
}

// A collider's placement in the plane: p_world = origin + col0 * x + col1 * y.
struct Frame2D {
    // Keeps just the x and y parts of the matrix columns. The columns carry scale and any shear as
    // well as rotation, so they need be neither unit length nor perpendicular.
    Vector2 origin, col0, col1;
    explicit Frame2D(const Transform& t) {
        Matrix4x4 m = t.localToWorldMatrix();
        origin = Vector2(m[3]);
        col0 = Vector2(m[0]);
        col1 = Vector2(m[1]);
    }
    Vector2 ToWorld(Vector2 local) const { return origin + col0 * local.x + col1 * local.y; }
    // Linear part only; false when the placement is degenerate.
    bool ToLocal(Vector2 world, Vector2& local, bool direction = false) const {
        // Solves the 2x2 system by Cramer's rule. With col0 = (2,0), col1 = (0,3) and v = (4,3),
        // det is 6 and local is (12/6, 6/6) = (2,1). On failure local is left unset, so callers
        // must test the result.
        float det = Cross(col0, col1);
        if (std::fabs(det) < 1e-20f) return false;
        Vector2 v = direction ? world : world - origin;
        local = {Cross(v, col1) / det, Cross(col0, v) / det};
        return true;
    }
};

// Solves the ray and circle quadratic with its leading term taken as 1, so d must be unit length.
// The smaller root alone is considered: a start inside the circle gives a negative t and false,
// which is why callers test containment first. From (0,0) along (1,0) towards a circle at (5,0) of
// radius 2, b is -5, cc is 21, disc is 4 and t is 3.
bool CircleEntry(Vector2 o, Vector2 d, Vector2 c, float r, float& t) {
    Vector2 oc = o - c;
    float b = glm::dot(oc, d), cc = glm::dot(oc, oc) - r * r;
    float disc = b * b - cc;
    if (disc < 0) return false;
    t = -b - std::sqrt(disc);
    return t >= 0;
}

// A ray that starts inside has no entry face, so the normal faces back along the ray. The exact
// zero distance is what Cast2D tests to drop such hits when queriesStartInColliders is off.
void StartInside(Vector2 origin, Vector2 direction, RaycastHit2D& hit) {
    hit.point = origin;
    hit.distance = 0;
    hit.normal = -direction;
}

struct BodyState {
    // The zero defaults mean immovable: a zero inverse takes no share of a correction.
    float imx = 0, imy = 0, ii = 0;  // inverse mass per axis, inverse inertia (rad)
};

}  // namespace

// ---------------------------------------------------------------- stepping

struct Physics2DStepper {
    static BodyState Inverse(const Rigidbody2D* b) {
        // A null body stands for the world and gets all zeros, so the other end of the joint takes
        // the whole correction.
        if (!b) return {};
        return {b->invMassX_, b->invMassY_, b->invInertia_};
    }

    // Reads the placement the step starts from.
    static void Read(Rigidbody2D* b) {
        Transform& t = b->transform();
        // A queued move replaces the transform as the starting placement and is used up here.
        // Because prevPos_ and prevAngle_ are set after it, the jump does not turn into velocity.
        b->pos_ = b->movePosition_ ? *b->movePosition_ : Vector2(t.position());
        b->angle_ = b->moveRotation_ ? *b->moveRotation_ : AngleAboutZ(t.rotation());
        b->movePosition_.reset();
        b->moveRotation_.reset();
        b->prevPos_ = b->pos_;
        b->prevAngle_ = b->angle_;
        // Cleared before the early return, so static and kinematic bodies keep zero inverses:
        // joints can pull others towards them but cannot shift them.
        b->invMassX_ = b->invMassY_ = b->invInertia_ = 0;
        if (b->bodyType_ != RigidbodyType2D::Dynamic) return;
        float im = 1.f / b->mass_;
        // A frozen axis acts as infinitely heavy along that axis, so PullTogether leaves it alone
        // and gives the motion to the free axis, the rotation or the other body.
        b->invMassX_ = HasFlag(b->constraints_, RigidbodyConstraints2D::FreezePositionX) ? 0 : im;
        b->invMassY_ = HasFlag(b->constraints_, RigidbodyConstraints2D::FreezePositionY) ? 0 : im;
        float inertia = b->inertia();
        // Written as !(inertia > 0) so that NaN also ends up as "cannot turn" instead of spreading
        // through the solver.
        b->invInertia_ = b->freezeRotation() || !(inertia > 0) ? 0 : 1.f / inertia;
    }

    // Advances one sub-step. Velocity is updated before position, so the position moves with the
    // new velocity. The starting placement is recorded per sub-step because Settle divides by the
    // length of that sub-step.
    static void Integrate(Rigidbody2D* b, float dt) {
        b->moved_ = false;
        b->prevPos_ = b->pos_;
        b->prevAngle_ = b->angle_;
        if (b->bodyType_ == RigidbodyType2D::Static) return;
        // Kinematic bodies skip this block: gravity, forces and drag do not touch them, but they
        // still travel at their own velocity.
        if (b->bodyType_ == RigidbodyType2D::Dynamic) {
            auto& w = detail::World();
            b->velocity_ += (w.gravity2D * b->gravityScale_ + b->force_ / b->mass_) * dt;
            // Dividing by 1 + drag * dt slows the body without reversing it, however large a
            // positive drag is. Drag 10 with dt 0.2 scales by 1/3, where multiplying by 1 - drag *
            // dt would give -1.
            b->velocity_ *= 1.f / (1.f + b->drag_ * dt);
            b->angularVelocity_ += b->torque_ * b->invInertia_ * kRadToDeg * dt;
            b->angularVelocity_ *= 1.f / (1.f + b->angularDrag_ * dt);
            // Gravity, forces and impulses were added without regard to the constraints, so the
            // frozen parts are removed here, before they can move the body.
            if (HasFlag(b->constraints_, RigidbodyConstraints2D::FreezePositionX)) b->velocity_.x = 0;
            if (HasFlag(b->constraints_, RigidbodyConstraints2D::FreezePositionY)) b->velocity_.y = 0;
            if (b->freezeRotation()) b->angularVelocity_ = 0;
        }
        b->pos_ += b->velocity_ * dt;
        b->angle_ += b->angularVelocity_ * dt;
    }

    // Turns joint corrections into velocity. A body that was integrated from 0 to 0.10 and then
    // pulled back to 0.04 in a sub-step of 0.01 leaves with 4 units per second, not 10. Bodies no
    // joint moved keep their integrated velocity, which avoids rounding it through a subtraction.
    static void Settle(Rigidbody2D* b, float dt) {
        if (b->bodyType_ != RigidbodyType2D::Dynamic || !b->moved_) return;
        b->velocity_ = (b->pos_ - b->prevPos_) / dt;
        b->angularVelocity_ = (b->angle_ - b->prevAngle_) / dt;
    }

    static void Write(Rigidbody2D* b) {
        // Forces last for the whole step, through each sub-step, and are dropped here so that they
        // do not carry into the next one.
        b->force_ = Vector2(0);
        b->torque_ = 0;
        if (b->bodyType_ == RigidbodyType2D::Static) return;
        Transform& t = b->transform();
        // The depth z is kept as it was, while the rotation is rebuilt about z alone, so a tilt
        // about x or y does not survive a step.
        t.SetPosition({b->pos_.x, b->pos_.y, t.position().z});
        t.SetRotation(glm::angleAxis(b->angle_ * kDegToRad, Vector3(0, 0, 1)));
    }

    static void Simulate(float dt) {
        auto& w = detail::World();
        // Snapshots of the lists (code reading the transforms we write may disable a body), in
        // buffers kept from step to step.
        detail::StepScratch<Rigidbody2D> bodyList(w.stepBodies2D);
        detail::StepScratch<Joint2D> jointList(w.stepJoints2D);
        std::vector<Rigidbody2D*>& bodies = bodyList.list;
        for (Rigidbody2D* b : w.bodies2D)
            if (b->IsAlive() && b->simulated_) bodies.push_back(b);
        std::vector<Joint2D*>& joints = jointList.list;
        for (Joint2D* j : w.joints2D)
            if (j->IsAlive()) joints.push_back(j);
        // Every body must be read before any joint is prepared, since Prepare works from pos_ and
        // angle_ of both ends.
        for (Rigidbody2D* b : bodies) Read(b);
        for (Joint2D* j : joints) {
            // The ends are resolved once and stay fixed for the step. When usable_ is set, own_ is
            // a body and a null other_ means the joint is tied to the world; when it is not, both
            // are null and Solve must return before touching them.
            j->usable_ = j->Usable();
            j->own_ = j->usable_ ? j->attachedRigidbody() : nullptr;
            j->other_ = j->usable_ ? j->connectedBody() : nullptr;
            if (j->usable_) j->Prepare();
        }
        // Small sub-steps converge joint chains far better than more passes over one.
        int substeps = std::max(1, w.positionIterations), passes = std::max(1, w.velocityIterations);
        // The position iterations set the number of sub-steps and the velocity iterations the
        // joint passes in each. With 8 and 3, a step of 0.02 runs 8 sub-steps of 0.0025 and solves
        // each joint 24 times.
        float h = dt / static_cast<float>(substeps);
        for (int s = 0; s < substeps; ++s) {
            for (Rigidbody2D* b : bodies) Integrate(b, h);
            for (int k = 0; k < passes; ++k)
                for (Joint2D* j : joints) j->Solve();
            for (Rigidbody2D* b : bodies) Settle(b, h);
        }
        for (Rigidbody2D* b : bodies) Write(b);
    }

    // Moves the bodies so the two points meet: pa on body a, pb on body b (either may
    // be none, standing for the world).
    static void PullTogether(Rigidbody2D* a, Vector2 pa, Rigidbody2D* b, Vector2 pb) {
        // Finds the one impulse along the gap that closes it, split by how easily each side
        // yields. wa and wb are inverse masses felt at the two points, including the turn caused
        // by their lever arms. With masses 1 and 4, a gap of 1 and no lever arm, wa is 1, wb is
        // 0.25 and lambda is -0.8: a moves 0.8 and b moves 0.2 towards each other.
        Vector2 c = pa - pb;
        float len = glm::length(c);
        // A vanishing gap has no direction to normalise.
        if (len < 1e-9f) return;
        Vector2 n = c / len;
        BodyState sa = Inverse(a), sb = Inverse(b);
        Vector2 ra = a ? pa - a->pos_ : Vector2(0), rb = b ? pb - b->pos_ : Vector2(0);
        float ca = Cross(ra, n), cb = Cross(rb, n);
        float wa = sa.imx * n.x * n.x + sa.imy * n.y * n.y + sa.ii * ca * ca;
        float wb = sb.imx * n.x * n.x + sb.imy * n.y * n.y + sb.ii * cb * cb;
        // Neither side can move along this direction, and the division below would be by zero.
        if (wa + wb <= 0) return;
        float lambda = -len / (wa + wb);
        if (a && wa > 0) {
            a->pos_ += Vector2(lambda * n.x * sa.imx, lambda * n.y * sa.imy);
            // Inverse inertia works in radians while angle_ is in degrees. The turn is a linear
            // estimate, so a gap with lever arms closes over repeated passes and not exactly in
            // one.
            a->angle_ += lambda * ca * sa.ii * kRadToDeg;
            // Without this mark Settle would keep the integrated velocity, and the correction
            // would be lost from the body's motion.
            a->moved_ = true;
        }
        if (b && wb > 0) {
            b->pos_ -= Vector2(lambda * n.x * sb.imx, lambda * n.y * sb.imy);
            b->angle_ -= lambda * cb * sb.ii * kRadToDeg;
            b->moved_ = true;
        }
    }

    // Takes `error` degrees off the relative angle (a minus b), shared by inverse inertia.
    static void Turn(Rigidbody2D* a, Rigidbody2D* b, float error) {
        // Only the ratio of the inverse inertias matters, so error can stay in degrees. With equal
        // inertias an error of 10 turns a by -5 and b by +5, which lowers a minus b by 10.
        BodyState sa = Inverse(a), sb = Inverse(b);
        float w = sa.ii + sb.ii;
        if (w <= 0 || error == 0) return;
        if (a && sa.ii > 0) {
            a->angle_ -= error * sa.ii / w;
            a->moved_ = true;
        }
        if (b && sb.ii > 0) {
            b->angle_ += error * sb.ii / w;
            b->moved_ = true;
        }
    }

    // Uses the solver's placement, not the transform, which stays at its old value until Write.
    // The body must not be null.
    static Vector2 BodyPoint(const Rigidbody2D* b, Vector2 local, Vector2 scale) {
        return b->pos_ + Rotate(local * scale, b->angle_);
    }
    // A null body is the world, at angle zero. Position has no such case, so its callers check
    // first.
    static float Angle(const Rigidbody2D* b) { return b ? b->angle_ : 0.f; }
    static Vector2 Position(const Rigidbody2D* b) { return b->pos_; }
};

namespace detail {
// Reached from the FixedUpdate of each enabled body, but steps the whole world once per fixed
// tick: the first caller records the frame and fixed time, and later callers with the same pair
// return. Both are compared because one frame may hold several fixed steps. They are recorded
// before Simulate, so a nested call during the step returns as well.
void Step2DIfDue() {
    auto& w = World();
    if (!w.autoSimulation2D) return;
    int frame = Time::frameCount();
    float fixedTime = Time::fixedTime();
    if (frame == w.stepped2DFrame && fixedTime == w.stepped2DFixedTime) return;
    w.stepped2DFrame = frame;
    w.stepped2DFixedTime = fixedTime;
    Physics2D::Simulate(Time::fixedDeltaTime());
}
}  // namespace detail

// ---------------------------------------------------------------- bodies

void Rigidbody2D::OnEnable() {
    detail::Join(detail::World().bodies2D, this);
}
void Rigidbody2D::OnDisable() {
    detail::Leave(detail::World().bodies2D, this);
}
void Rigidbody2D::FixedUpdate() {
    detail::Step2DIfDue();
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    if (type == bodyType_) return;
    bodyType_ = type;
    if (type == RigidbodyType2D::Static) {
        velocity_ = Vector2(0);
        angularVelocity_ = 0;
    }
    // Force gathered under the old type must not act under the new one. Velocity survives a change
    // between dynamic and kinematic.
    force_ = Vector2(0);
    torque_ = 0;
}

void Rigidbody2D::SetMass(float mass) {
    // The negated test also refuses NaN. The stepper and AddForce divide by the mass, so a refused
    // value leaves the old one in place.
    if (!(mass > 0) || !std::isfinite(mass)) {
        Debug::LogError("Rigidbody2D '" + gameObject().name() + "': mass " + std::to_string(mass) +
                        " is not positive; it stays " + std::to_string(mass_));
        return;
    }
    mass_ = mass;
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
    int32_t c = static_cast<int32_t>(constraints_);
    int32_t flag = static_cast<int32_t>(RigidbodyConstraints2D::FreezeRotation);
    // Changes the rotation flag alone; the position flags keep their state.
    constraints_ = static_cast<RigidbodyConstraints2D>(freeze ? c | flag : c & ~flag);
}

// A value set explicitly wins; otherwise the first enabled collider found supplies a shape factor
// per unit of mass. The floor of 1e-6 keeps the result invertible for a collider of no size.
// Without a collider the body counts as a unit square: (1 + 1) / 12 is the 1/6 used here.
float Rigidbody2D::inertia() const {
    if (inertia_) return *inertia_;
    if (const Collider2D* c =
            gameObject().FindComponent<Collider2D>([](const Collider2D& c) { return c.isActiveAndEnabled(); }))
        return std::max(1e-6f, c->UnitInertia() * mass_);
    return mass_ / 6.f;
}

Vector2 Rigidbody2D::position() const {
    return Vector2(transform().position());
}

// Takes effect on the transform at once, unlike movePosition_, which waits for the next step to
// read it.
void Rigidbody2D::SetPosition(Vector2 p) {
    Transform& t = transform();
    t.SetPosition({p.x, p.y, t.position().z});
}

float Rigidbody2D::rotation() const {
    return AngleAboutZ(transform().rotation());
}

void Rigidbody2D::SetRotation(float degrees) {
    transform().SetRotation(glm::angleAxis(degrees * kDegToRad, Vector3(0, 0, 1)));
}

// A Force is summed and acts over the next step, while an impulse changes velocity immediately: an
// impulse of 6 on mass 2 adds 3 units per second.
void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    if (bodyType_ != RigidbodyType2D::Dynamic) return;
    if (mode == ForceMode2D::Force)
        force_ += force;
    else
        velocity_ += force / mass_;
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (bodyType_ != RigidbodyType2D::Dynamic) return;
    if (mode == ForceMode2D::Force) {
        torque_ += torque;
    } else {
        float i = inertia();
        // The quotient is in radians per second and angularVelocity_ in degrees. If rotation is
        // frozen, Integrate zeroes this again.
        if (i > 0) angularVelocity_ += torque / i * kRadToDeg;
    }
}

void Rigidbody2D::AddForceAtPosition(Vector2 force, Vector2 position, ForceMode2D mode) {
    AddForce(force, mode);
    // The lever arm is measured from the transform's position, which acts as the centre of mass. A
    // force of (0,2) applied 3 units to the right gives a torque of 6.
    AddTorque(Cross(position - this->position(), force), mode);
}

Vector2 Rigidbody2D::GetRelativePoint(Vector2 localPoint) const {
    return Vector2(transform().TransformPoint(Vector3(localPoint, 0)));
}

Vector2 Rigidbody2D::GetPoint(Vector2 worldPoint) const {
    // The point is given the body's own depth, so it lies in the body's plane before it is taken
    // to local space.
    return Vector2(transform().InverseTransformPoint(Vector3(worldPoint, transform().position().z)));
}

// ---------------------------------------------------------------- hits and colliders

Rigidbody2D* RaycastHit2D::rigidbody() const {
    return collider ? collider->attachedRigidbody() : nullptr;
}

Transform* RaycastHit2D::transform() const {
    if (!collider) return nullptr;
    // Prefers the body's transform, so a hit on a child collider reports the object that moves.
    if (Rigidbody2D* b = collider->attachedRigidbody()) return &b->transform();
    return &collider->transform();
}

void Collider2D::OnEnable() {
    detail::Join(detail::World().colliders2D, this);
}

void Collider2D::OnDisable() {
    auto& w = detail::World();
    detail::Leave(w.colliders2D, this);
    // The pairs hold plain pointers, so they must go before a collider's address can be reused by
    // another. As a result, ignored pairs are forgotten on disable and have to be set again after
    // enabling.
    std::erase_if(w.ignored2D,
                  [this](const auto& pair) { return pair.first == this || pair.second == this; });
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    return GetComponentInParent<Rigidbody2D>();
}

Bounds Collider2D::bounds() const {
    return isActiveAndEnabled() ? WorldBounds() : Bounds();
}

bool Collider2D::OverlapPoint(Vector2 point) const {
    return isActiveAndEnabled() && Contains(point);
}

void CircleCollider2D::WorldCircle(Vector2& centre, float& radius) const {
    Frame2D f(transform());
    centre = f.ToWorld(offset());
    // The larger axis scale is used, so the shape stays a circle under uneven scale: radius 0.5 at
    // scale (2,3) becomes 1.5.
    radius = std::fabs(radius_) * std::max(glm::length(f.col0), glm::length(f.col1));
}

bool CircleCollider2D::CastRay(Vector2 origin, Vector2 direction, float maxDistance,
                               RaycastHit2D& hit) const {
    Vector2 c;
    float r;
    WorldCircle(c, r);
    // Must come before CircleEntry, which reports a miss for a start inside.
    if (glm::dot(origin - c, origin - c) <= r * r) {
        StartInside(origin, direction, hit);
        return true;
    }
    float t;
    if (!CircleEntry(origin, direction, c, r, t) || t > maxDistance) return false;
    hit.distance = t;
    hit.point = origin + direction * t;
    // The hit lies on the rim, so dividing by r gives a unit normal. A circle of zero radius has
    // no outward direction and falls back to facing the ray.
    hit.normal = r > 0 ? (hit.point - c) / r : -direction;
    return true;
}

bool CircleCollider2D::Contains(Vector2 p) const {
    Vector2 c;
    float r;
    WorldCircle(c, r);
    return glm::dot(p - c, p - c) <= r * r;
}

Bounds CircleCollider2D::WorldBounds() const {
    Vector2 c;
    float r;
    WorldCircle(c, r);
    return Bounds({c.x, c.y, transform().position().z}, {2 * r, 2 * r, 0});
}

float CircleCollider2D::UnitInertia() const {
    Vector2 c;
    float r;
    WorldCircle(c, r);
    Vector2 d = offset();
    // A disc's r²/2 plus the squared offset from the body's centre. At unit scale, radius 1 with
    // offset (2,0) gives 0.5 + 4 = 4.5.
    return 0.5f * r * r + glm::dot(d, d);
}

bool BoxCollider2D::CastRay(Vector2 origin, Vector2 direction, float maxDistance, RaycastHit2D& hit) const {
    Frame2D f(transform());
    Vector2 o, d;
    // The ray is taken into the box's own space, where the box is axis-aligned even if rotated or
    // sheared. The direction is deliberately not normalised again: t then means the same along
    // both rays and remains a world distance.
    if (!f.ToLocal(origin, o) || !f.ToLocal(direction, d, true)) return false;
    // Taking the absolute size keeps lo at or below hi when a size is negative.
    Vector2 half = glm::abs(size_) * 0.5f, lo = offset() - half, hi = offset() + half;
    if (o.x >= lo.x && o.x <= hi.x && o.y >= lo.y && o.y <= hi.y) {
        StartInside(origin, direction, hit);
        return true;
    }
    float t, sign;
    int axis;
    if (!detail::SlabEntry<2>(o, d, lo, hi, t, axis, sign) || t > maxDistance) return false;
    // The face normal carried to world space (inverse transpose of the placement).
    Vector2 local(0);
    local[axis] = sign;
    float det = Cross(f.col0, f.col1);
    // Carrying the normal like an ordinary direction would tilt it off the face under shear. With
    // col0 = (1,0) and col1 = (1,1), the local normal (1,0) becomes (1,-1), which is perpendicular
    // to the edge along (1,1). det is not zero here, since ToLocal succeeded above.
    Vector2 n =
        Vector2(f.col1.y * local.x - f.col0.y * local.y, -f.col1.x * local.x + f.col0.x * local.y) / det;
    float len = glm::length(n);
    hit.distance = t;
    hit.point = origin + direction * t;
    hit.normal = len > 0 ? n / len : -direction;
    return true;
}

bool BoxCollider2D::Contains(Vector2 p) const {
    Frame2D f(transform());
    Vector2 o;
    if (!f.ToLocal(p, o)) return false;
    Vector2 half = glm::abs(size_) * 0.5f, lo = offset() - half, hi = offset() + half;
    return o.x >= lo.x && o.x <= hi.x && o.y >= lo.y && o.y <= hi.y;
}

Bounds BoxCollider2D::WorldBounds() const {
    Frame2D f(transform());
    Vector2 half = glm::abs(size_) * 0.5f;
    Vector2 c = f.ToWorld(offset());
    // Sums how far each half edge reaches along the world axes. A box of size 2 by 2 turned by 45
    // degrees reaches about 1.414 each way.
    Vector2 e = glm::abs(f.col0) * half.x + glm::abs(f.col1) * half.y;
    return Bounds({c.x, c.y, transform().position().z}, {2 * e.x, 2 * e.y, 0});
}

float BoxCollider2D::UnitInertia() const {
    Frame2D f(transform());
    Vector2 s = glm::abs(size_) * Vector2(glm::length(f.col0), glm::length(f.col1));
    Vector2 d = offset();
    return (s.x * s.x + s.y * s.y) / 12.f + glm::dot(d, d);
}

// Describes the capsule as a segment of half length halfCore along a unit axis, thickened by
// radius. A vertical size of (1,3) at unit scale gives radius 0.5 and halfCore 1. If the shape is
// wider than it is long, halfCore is clamped to 0 and a circle remains: (2,1) gives radius 1.
void CapsuleCollider2D::WorldShape(Vector2& centre, Vector2& axis, float& halfCore, float& radius) const {
    Frame2D f(transform());
    centre = f.ToWorld(offset());
    float sx = std::fabs(size_.x) * glm::length(f.col0), sy = std::fabs(size_.y) * glm::length(f.col1);
    bool vertical = direction_ == CapsuleDirection2D::Vertical;
    Vector2 along = vertical ? f.col1 : f.col0;
    float len = glm::length(along);
    // With zero scale there is no direction to normalise, so a fixed unit axis stands in.
    axis = len > 0 ? along / len : Vector2(vertical ? Vector2(0, 1) : Vector2(1, 0));
    radius = (vertical ? sx : sy) * 0.5f;
    halfCore = std::max(0.f, (vertical ? sy : sx) * 0.5f - radius);
}

bool CapsuleCollider2D::CastRay(Vector2 origin, Vector2 direction, float maxDistance,
                                RaycastHit2D& hit) const {
    // The cap test below misses rays that start inside, so containment is settled first.
    if (Contains(origin)) {
        StartInside(origin, direction, hit);
        return true;
    }
    Vector2 c, axis;
    float halfCore, r;
    WorldShape(c, axis, halfCore, r);
    Vector2 side(-axis.y, axis.x);
    float best = std::numeric_limits<float>::infinity();
    Vector2 normal(0);
    // The core rectangle, in the capsule's own frame (u along the axis, v across).
    Vector2 o(glm::dot(origin - c, axis), glm::dot(origin - c, side));
    Vector2 d(glm::dot(direction, axis), glm::dot(direction, side));
    float t, sign;
    int a;
    // Only entry through the long sides (a == 1) counts. The rectangle's short ends lie inside the
    // capsule, and a ray arriving there has already crossed a cap. The frame is a pure rotation,
    // so t is a world distance.
    if (halfCore > 0 && detail::SlabEntry<2>(o, d, {-halfCore, -r}, {halfCore, r}, t, a, sign) && a == 1) {
        best = t;
        normal = side * sign;
    }
    // Full circles can be tested for the caps: where a circle runs inside the core, the ray met a
    // side or the other cap earlier, and the smaller t wins.
    for (float end : {-halfCore, halfCore}) {
        Vector2 centre = c + axis * end;
        if (CircleEntry(origin, direction, centre, r, t) && t < best) {
            best = t;
            normal = origin + direction * t - centre;
        }
    }
    // The finite test is needed for an unlimited cast, because infinity > infinity is false and a
    // miss would pass as a hit.
    if (!std::isfinite(best) || best > maxDistance) return false;
    float len = glm::length(normal);
    hit.distance = best;
    hit.point = origin + direction * best;
    hit.normal = len > 0 ? normal / len : -direction;
    return true;
}

bool CapsuleCollider2D::Contains(Vector2 p) const {
    Vector2 c, axis;
    float halfCore, r;
    WorldShape(c, axis, halfCore, r);
    // Clamping gives the nearest point of the core segment, so one distance test covers both the
    // sides and the round ends.
    float u = std::clamp(glm::dot(p - c, axis), -halfCore, halfCore);
    Vector2 d = p - (c + axis * u);
    return glm::dot(d, d) <= r * r;
}

Bounds CapsuleCollider2D::WorldBounds() const {
    Vector2 c, axis;
    float halfCore, r;
    WorldShape(c, axis, halfCore, r);
    Vector2 e = glm::abs(axis) * halfCore + Vector2(r);
    return Bounds({c.x, c.y, transform().position().z}, {2 * e.x, 2 * e.y, 0});
}

float CapsuleCollider2D::UnitInertia() const {
    Vector2 c, axis;
    float halfCore, r;
    WorldShape(c, axis, halfCore, r);
    float length = 2 * (halfCore + r), width = 2 * r;
    Vector2 d = offset();
    // Approximates the capsule by its enclosing rectangle: length 3 and width 1 give 10/12 before
    // the offset term.
    return (length * length + width * width) / 12.f + glm::dot(d, d);
}

// ---------------------------------------------------------------- joints

void Joint2D::OnEnable() {
    Reconfigure();
    detail::Join(detail::World().joints2D, this);
}
void Joint2D::OnDisable() {
    detail::Leave(detail::World().joints2D, this);
}

void Joint2D::SetConnectedBody(Rigidbody2D* body) {
    connected_ = body;
    // Remembers that a body was asked for. If that body later goes away, Usable answers false, and
    // the joint goes idle instead of pinning its owner to the world.
    hasConnected_ = body != nullptr;
    Reconfigure();
}

Rigidbody2D* Joint2D::attachedRigidbody() const {
    return GetComponent<Rigidbody2D>();
}

bool Joint2D::Usable() const {
    Rigidbody2D* own = attachedRigidbody();
    if (!own || !own->isActiveAndEnabled() || !own->simulated()) return false;
    if (!hasConnected_) return true;
    Rigidbody2D* other = connected_.Get();
    return other && other != own && other->isActiveAndEnabled() && other->simulated();
}

Vector2 AnchoredJoint2D::connectedAnchor() const {
    return connectedAnchor_;
}

void AnchoredJoint2D::SetAnchor(Vector2 a) {
    anchor_ = a;
    // Makes the next Prepare derive the connected anchor again when automatic configuration is on.
    configured_ = false;
}

float AnchoredJoint2D::RelativeAngle() const {
    return DeltaAngle(Physics2DStepper::Angle(own_) - Physics2DStepper::Angle(other_));
}

// Caches the scales for the step and, if asked, places the connected anchor where the own anchor
// is now, so the joint starts without a pull. That reverses BodyPoint: with the anchor at world
// (3,0) and the other body at (1,0), unrotated with scale 2, the result is (2,0) / 2 = (1,0).
// Without another body the anchor is a world point.
void AnchoredJoint2D::Prepare() {
    Rigidbody2D* own = own_;
    ownScale_ = Vector2(own->transform().lossyScale());
    if (Rigidbody2D* other = other_) otherScale_ = Vector2(other->transform().lossyScale());
    if (autoConfigure_ && !configured_) {
        Vector2 world = Physics2DStepper::BodyPoint(own, anchor_, ownScale_);
        if (Rigidbody2D* other = other_) {
            Vector2 local =
                Rotate(world - Physics2DStepper::Position(other), -Physics2DStepper::Angle(other));
            connectedAnchor_ = {otherScale_.x != 0 ? local.x / otherScale_.x : 0,
                                otherScale_.y != 0 ? local.y / otherScale_.y : 0};
        } else {
            connectedAnchor_ = world;
        }
    }
    configured_ = true;
}

void AnchoredJoint2D::SolvePoint() {
    Rigidbody2D* own = own_;
    Rigidbody2D* other = other_;
    // Both points are worked out anew in each pass, because other joints may have moved the bodies
    // since the last one.
    Vector2 pa = Physics2DStepper::BodyPoint(own, anchor_, ownScale_);
    Vector2 pb = other ? Physics2DStepper::BodyPoint(other, connectedAnchor_, otherScale_) : connectedAnchor_;
    Physics2DStepper::PullTogether(own, pa, other, pb);
}

void AnchoredJoint2D::SolveAngle(float lo, float hi) {
    float rel = RelativeAngle();
    // The error is signed and zero within the range. With limits 0 to 45, an angle of 50 gives 5
    // and an angle of -10 gives -10; Turn subtracts it, which brings the angle back to the nearer
    // limit.
    float error = rel < lo ? rel - lo : rel > hi ? rel - hi : 0.f;
    Physics2DStepper::Turn(own_, other_, error);
}

void AnchoredJoint2D::Solve() {
    if (usable_) SolvePoint();
}

void HingeJoint2D::Prepare() {
    AnchoredJoint2D::Prepare();
    if (referenced_) return;
    // The relative angle at the first prepared step becomes the joint's zero, and the limits are
    // measured from it.
    referenceAngle_ = RelativeAngle();
    referenced_ = true;
}

float HingeJoint2D::jointAngle() const {
    Rigidbody2D* own = attachedRigidbody();
    if (!own) return 0;
    Rigidbody2D* other = connectedBody();
    // Reads the transforms, not the solver's angles, so it can be asked outside a step.
    return DeltaAngle(own->rotation() - (other ? other->rotation() : 0.f) - referenceAngle_);
}

void HingeJoint2D::Solve() {
    if (!usable_) return;
    SolvePoint();
    if (useLimits_) {
        // Limits given in reverse order are accepted.
        float lo = std::min(limits_.min, limits_.max), hi = std::max(limits_.min, limits_.max);
        SolveAngle(referenceAngle_ + lo, referenceAngle_ + hi);
    }
}

void FixedJoint2D::Prepare() {
    AnchoredJoint2D::Prepare();
    if (referenced_) return;
    referenceAngle_ = RelativeAngle();
    referenced_ = true;
}

void FixedJoint2D::Solve() {
    if (!usable_) return;
    // Equal bounds make any deviation an error. The angle goes first because turning a body swings
    // its anchor away; solving the point last leaves the anchors together at the end of the pass.
    SolveAngle(referenceAngle_, referenceAngle_);
    SolvePoint();
}

// ---------------------------------------------------------------- queries

namespace {

template <class OnHit>
void Cast2D(Vector2 origin, Vector2 direction, float distance, int32_t layerMask, OnHit&& onHit) {
    // The negated tests refuse NaN as well as negative distances and zero directions.
    if (!(distance >= 0)) return;
    float len = glm::length(direction);
    if (!(len > 0)) return;
    // CastRay relies on a unit direction, which also makes hit.distance a world length: (3,4)
    // becomes (0.6,0.8).
    Vector2 d = direction / len;
    auto& w = detail::World();
    for (Collider2D* c : w.colliders2D) {
        if (!c->IsAlive() || !InMask(layerMask, c->gameObject().layer())) continue;
        if (c->isTrigger() && !w.queriesHitTriggers2D) continue;
        RaycastHit2D hit;
        if (!c->CastRay(origin, d, distance, hit)) continue;
        if (hit.distance == 0 && !w.queriesStartInColliders) continue;
        hit.collider = c;
        // An unlimited or zero-length cast has no meaningful fraction and gets 0; a hit at 2.5 out
        // of 10 gets 0.25.
        hit.fraction = std::isfinite(distance) && distance > 0 ? hit.distance / distance : 0.f;
        onHit(hit);
    }
}

}  // namespace

Vector2 Physics2D::gravity() {
    return detail::World().gravity2D;
}
void Physics2D::SetGravity(Vector2 g) {
    detail::World().gravity2D = g;
}
int Physics2D::velocityIterations() {
    return detail::World().velocityIterations;
}
void Physics2D::SetVelocityIterations(int n) {
    detail::World().velocityIterations = std::max(1, n);
}
int Physics2D::positionIterations() {
    return detail::World().positionIterations;
}
void Physics2D::SetPositionIterations(int n) {
    detail::World().positionIterations = std::max(1, n);
}
bool Physics2D::queriesHitTriggers() {
    return detail::World().queriesHitTriggers2D;
}
void Physics2D::SetQueriesHitTriggers(bool hit) {
    detail::World().queriesHitTriggers2D = hit;
}
bool Physics2D::queriesStartInColliders() {
    return detail::World().queriesStartInColliders;
}
void Physics2D::SetQueriesStartInColliders(bool hit) {
    detail::World().queriesStartInColliders = hit;
}
bool Physics2D::autoSimulation() {
    return detail::World().autoSimulation2D;
}
void Physics2D::SetAutoSimulation(bool on) {
    detail::World().autoSimulation2D = on;
}

void Physics2D::Simulate(float step) {
    // Zero, negative and NaN steps do nothing; the stepper divides by the step, so it needs a
    // positive one.
    if (step > 0) Physics2DStepper::Simulate(step);
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int32_t layerMask) {
    RaycastHit2D best;
    Cast2D(origin, direction, distance, layerMask, [&](const RaycastHit2D& hit) {
        // The strict comparison keeps the collider that comes earlier in the list when distances
        // are equal.
        if (!best || hit.distance < best.distance) best = hit;
    });
    return best;
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance,
                                                int32_t layerMask) {
    std::vector<RaycastHit2D> hits;
    Cast2D(origin, direction, distance, layerMask, [&](const RaycastHit2D& hit) { hits.push_back(hit); });
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.distance < b.distance; });
    return hits;
}

int Physics2D::RaycastNonAlloc(Vector2 origin, Vector2 direction, std::span<RaycastHit2D> results,
                               float distance, int32_t layerMask) {
    if (results.empty()) return 0;
    // All hits are gathered and sorted before copying, so a short buffer receives the nearest
    // ones: five hits into three slots keeps the closest three and answers 3. Slots past the
    // answer are left untouched.
    static std::vector<RaycastHit2D> scratch;  // main thread only; reused between calls
    scratch.clear();
    Cast2D(origin, direction, distance, layerMask, [&](const RaycastHit2D& hit) { scratch.push_back(hit); });
    std::stable_sort(scratch.begin(), scratch.end(),
                     [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.distance < b.distance; });
    size_t n = std::min(results.size(), scratch.size());
    std::copy_n(scratch.begin(), n, results.begin());
    return static_cast<int>(n);
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, int32_t layerMask) {
    auto& w = detail::World();
    // Answers the first match in list order; depth plays no part in the choice.
    for (Collider2D* c : w.colliders2D)
        if (c->IsAlive() && InMask(layerMask, c->gameObject().layer()) &&
            (!c->isTrigger() || w.queriesHitTriggers2D) && c->Contains(point))
            return c;
    return nullptr;
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point, int32_t layerMask) {
    std::vector<Collider2D*> out;
    auto& w = detail::World();
    for (Collider2D* c : w.colliders2D)
        if (c->IsAlive() && InMask(layerMask, c->gameObject().layer()) &&
            (!c->isTrigger() || w.queriesHitTriggers2D) && c->Contains(point))
            out.push_back(c);
    return out;
}

void Physics2D::IgnoreCollision(const Collider2D* a, const Collider2D* b, bool ignore) {
    if (!a || !b) {
        Debug::LogError("Physics2D.IgnoreCollision: a collider is missing");
        return;
    }
    // Ordering the two pointers makes (a, b) and (b, a) the same entry, so the argument order does
    // not matter here or in GetIgnoreCollision.
    auto key = std::minmax(a, b);
    auto& set = detail::World().ignored2D;
    if (ignore)
        set.insert({key.first, key.second});
    else
        set.erase({key.first, key.second});
}

bool Physics2D::GetIgnoreCollision(const Collider2D* a, const Collider2D* b) {
    if (!a || !b) return false;
    auto key = std::minmax(a, b);
    return detail::World().ignored2D.count({key.first, key.second}) > 0;
}

}  // namespace platform
