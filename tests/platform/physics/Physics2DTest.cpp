/*
 * The tests build small 2D scenes, run the engine for a fixed stretch of time or cast queries at
 * once, and compare the outcome with values worked out by hand. Each scene lives inside an Engine
 * that is made before its first object. The helpers place a body or a whole rope and hand back raw
 * pointers, through which the tests then push the bodies, tick the engine and read positions and
 * joints. The query test needs no ticks, since its colliders answer as soon as they are placed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Physics2D.h"

using namespace platform;

namespace {

// Seconds passed to each Tick, so 50 ticks make one second and the 150 of the rope test make
// three.
constexpr float kStep = 0.02f;

// The transform is placed before the body is added, so the body starts out at the given spot. The
// position is a world position even when a parent is given.
Rigidbody2D* MakeBody(const char* name, Vector2 position, Transform* parent = nullptr) {
    auto* go = GameObject::Create(name, parent);
    go->transform().SetPosition({position.x, position.y, 0});
    return go->AddComponent<Rigidbody2D>();
}

float Distance(Vector2 a, Vector2 b) {
    return glm::length(a - b);
}

// A rope as a rope builder makes it: nodes of length 1 along +x from the origin,
// the first hinged to the world at its left end, each later one hinged to the one
// before (anchors set by hand).
std::vector<Rigidbody2D*> BuildRope(int count) {
    auto* root = GameObject::Create("rope");
    std::vector<Rigidbody2D*> nodes;
    for (int i = 0; i < count; ++i) {
        // Node i has its centre at 0.5 + i and so spans x from i to i + 1.
        Rigidbody2D* body = MakeBody("node", {0.5f + i, 0}, &root->transform());
        body->gameObject().AddComponent<BoxCollider2D>()->SetSize({1, 0.2f});
        auto* hinge = body->gameObject().AddComponent<HingeJoint2D>();
        hinge->SetAnchor({-0.5f, 0});
        if (i > 0) {
            // Must be off for the anchor set by hand below to count.
            hinge->SetAutoConfigureConnectedAnchor(false);
            hinge->SetConnectedBody(nodes.back());
            // Both anchors name the same world point: for node 1 that is 1.5 - 0.5 = 1 and, on
            // node 0, 0.5 + 0.5 = 1. The rope therefore starts with its joints closed.
            hinge->SetConnectedAnchor({0.5f, 0});
            hinge->SetUseLimits(true);
            hinge->SetLimits({-30, 30});
        }  // the first is joined to the world where its left end lies
        nodes.push_back(body);
    }
    return nodes;
}

TEST(Physics2D, ImpulsesGravityScaleAndFrozenAxes) {
    Engine engine;
    Rigidbody2D* free = MakeBody("free", {0, 0});
    free->SetMass(0.5f);
    free->SetGravityScale(0);
    // The impulse acts at once, before any frame: (1, 2) / 0.5 gives the velocity (2, 4).
    free->AddForce({1, 2}, ForceMode2D::Impulse);
    EXPECT_EQ(free->velocity(), Vector2(2, 4));
    Rigidbody2D* pinned = MakeBody("pinned", {0, 5});
    // Gravity still pulls at this body, but with Y frozen its height must stay exactly 5.
    pinned->SetConstraints(RigidbodyConstraints2D::FreezePositionY);
    Rigidbody2D* still = MakeBody("static", {0, 9});
    still->SetBodyType(RigidbodyType2D::Static);
    engine.RunFrames(30);  // half a second at the default frame
    EXPECT_NEAR(free->position().x, 2 * 0.5f, 1e-4f);
    EXPECT_NEAR(free->position().y, 4 * 0.5f, 1e-4f);
    EXPECT_EQ(pinned->position().y, 5.f);
    EXPECT_EQ(still->position(), Vector2(0, 9));
    // The angular speed is 0.5 / (1/12) = 6 radians a second, while the body reports degrees. It
    // has no collider, yet counts as a unit square.
    free->AddTorque(0.5f, ForceMode2D::Impulse);  // unit square of mass 0.5: inertia 1/12
    EXPECT_NEAR(free->angularVelocity(), glm::degrees(6.f), 1e-3f);
}

TEST(Physics2D, HingeRopeHangsFromItsPivotAndStaysJoined) {
    Engine engine;
    auto nodes = BuildRope(6);
    auto* first = nodes[0]->GetComponent<HingeJoint2D>();
    for (int i = 0; i < 150; ++i) engine.Tick(kStep);  // three seconds

    EXPECT_LT(Distance(nodes[0]->GetRelativePoint({-0.5f, 0}), {0, 0}), 0.005f) << "pinned to the world";
    EXPECT_LT(Distance(first->connectedAnchor(), {0, 0}), 1e-5f) << "taken from the anchor's first position";
    for (size_t i = 1; i < nodes.size(); ++i) {
        Vector2 here = nodes[i]->GetRelativePoint({-0.5f, 0});
        Vector2 there = nodes[i - 1]->GetRelativePoint({0.5f, 0});
        EXPECT_LT(Distance(here, there), 0.005f) << "joint " << i;
        float angle = nodes[i]->GetComponent<HingeJoint2D>()->jointAngle();
        // Half a degree of slack over the limit of 30, as the solver holds limits only closely.
        EXPECT_LE(std::fabs(angle), 30.5f) << "joint " << i;
    }
    EXPECT_LT(nodes.back()->position().y, -2.f) << "the free end has swung down";
    // With six nodes of length 1, the last centre is 5.5 from the pivot when the rope is straight,
    // so 6 is passed only if joints stretch.
    for (auto* n : nodes) EXPECT_LE(glm::length(n->position()), 6.f);
}

TEST(Physics2D, StepsAreDeterministic) {
    std::vector<Vector2> runs[2];
    for (auto& run : runs) {
        // A fresh engine for each run, gone before the next begins, so both ropes start from the
        // same state. Only the copied positions outlive it.
        Engine engine;
        auto nodes = BuildRope(5);
        nodes[2]->AddForce({0, 3}, ForceMode2D::Impulse);
        for (int i = 0; i < 60; ++i) engine.Tick(kStep);
        for (auto* n : nodes) run.push_back(n->position());
    }
    // Compared exactly, without a tolerance: the smallest difference between the runs fails.
    EXPECT_EQ(runs[0], runs[1]);
}

TEST(Physics2D, FixedJointHoldsPlaceAndAngle) {
    Engine engine;
    Rigidbody2D* body = MakeBody("held", {2, 0});
    // Turned before the joint is added, because the joint takes its reference angle from the pose
    // it finds; the last check expects that angle to be 30.
    body->SetRotation(30);
    auto* joint = body->gameObject().AddComponent<FixedJoint2D>();
    // The anchor lies one unit off the centre, so gravity tries to turn the body about it as well
    // as pull it down.
    joint->SetAnchor({1, 0});
    body->AddTorque(5, ForceMode2D::Impulse);
    for (int i = 0; i < 100; ++i) engine.Tick(kStep);
    EXPECT_NEAR(body->rotation(), 30.f, 0.5f);
    EXPECT_LT(Distance(body->position(), {2, 0}), 0.02f);
    EXPECT_NEAR(joint->referenceAngle(), 30.f, 1e-3f);
}

TEST(Physics2D, JointToADestroyedBodyLetsGo) {
    Engine engine;
    Rigidbody2D* anchor = MakeBody("anchor", {0, 0});
    anchor->SetBodyType(RigidbodyType2D::Static);
    Rigidbody2D* hanging = MakeBody("hanging", {1, 0});
    auto* hinge = hanging->gameObject().AddComponent<HingeJoint2D>();
    hinge->SetConnectedBody(anchor);
    // One tick with both bodies present, so the joint has been at work before its other end goes
    // away.
    engine.Tick(kStep);
    Object::Destroy(&anchor->gameObject());
    for (int i = 0; i < 50; ++i) engine.Tick(kStep);
    EXPECT_NEAR(hanging->position().x, 1.f, 1e-4f) << "falls straight down, no longer held";
    EXPECT_LT(hanging->position().y, -1.f);
}

TEST(Physics2D, RaycastsAndPointQueries) {
    Engine engine;
    auto collider = [](const char* name, Vector2 at, float angle = 0) {
        auto* go = GameObject::Create(name);
        go->transform().SetPosition({at.x, at.y, 0});
        go->transform().SetEulerAngles({0, 0, angle});
        return go;
    };
    auto* circle = collider("circle", {10, 0})->AddComponent<CircleCollider2D>();
    auto* box = collider("box", {4, 0}, 45)->AddComponent<BoxCollider2D>();
    auto* capsule = collider("capsule", {7, 0})->AddComponent<CapsuleCollider2D>();
    capsule->SetSize({2, 0.5f});
    capsule->SetDirection(CapsuleDirection2D::Horizontal);

    auto hits = Physics2D::RaycastAll({0, 0}, {1, 0});
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider, box);
    // The box is turned by 45 degrees, so the ray meets its corner half a diagonal before the
    // centre: 4 - 0.7071 = 3.2929.
    EXPECT_NEAR(hits[0].distance, 4 - std::sqrt(0.5f), 1e-4f);
    // Only x is checked, since at the corner either of the two faces may answer and their normals
    // differ in the sign of y.
    EXPECT_NEAR(hits[0].normal.x, -0.70710677f, 1e-4f);
    EXPECT_EQ(hits[1].collider, capsule);
    EXPECT_NEAR(hits[1].distance, 6, 1e-4f);
    // The circle was made first but comes last: hits are sorted by distance.
    EXPECT_EQ(hits[2].collider, circle);
    EXPECT_NEAR(hits[2].distance, 9.5f, 1e-4f);
    EXPECT_EQ(hits[2].transform(), &circle->transform());

    RaycastHit2D first = Physics2D::Raycast({0, 0}, {1, 0}, 5);
    ASSERT_TRUE(first);
    EXPECT_EQ(first.collider, box);
    EXPECT_NEAR(first.fraction, first.distance / 5, 1e-6f);
    // The nearest surface is at 3.2929, just out of reach. A direction of zero length, as in the
    // next line, hits nothing.
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 3));
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 0}));

    RaycastHit2D inside = Physics2D::Raycast({10, 0.2f}, {0, 1});
    EXPECT_EQ(inside.collider, circle);
    EXPECT_EQ(inside.distance, 0.f);
    // A ray that starts inside a collider reports distance 0 and a normal against its own
    // direction.
    EXPECT_EQ(inside.normal, Vector2(0, -1));
    Physics2D::SetQueriesStartInColliders(false);
    EXPECT_FALSE(Physics2D::Raycast({10, 0.2f}, {0, 1}));
    Physics2D::SetQueriesStartInColliders(true);

    std::array<RaycastHit2D, 2> buffer;
    EXPECT_EQ(Physics2D::RaycastNonAlloc({0, 0}, {1, 0}, buffer), 2);
    EXPECT_EQ(buffer[1].collider, capsule) << "the nearest that fit";

    // The right end is a half circle of radius 0.25 around x = 7.75. This point is 0.224 from that
    // centre, the next one 0.283.
    EXPECT_EQ(Physics2D::OverlapPoint({7.85f, 0.2f}), capsule);
    EXPECT_EQ(Physics2D::OverlapPoint({7.95f, 0.2f}), nullptr) << "outside the rounded end";
    EXPECT_EQ(Physics2D::OverlapPoint({4.6f, 0}), box) << "the turned box reaches to sqrt(0.5)";
    circle->gameObject().SetLayer(2);
    EXPECT_EQ(Physics2D::OverlapPoint({10, 0}), nullptr) << "Ignore Raycast is not in the default mask";
    EXPECT_EQ(Physics2D::OverlapPoint({10, 0}, Physics2D::AllLayers), circle);

    // The pair has no order: it is set as box and capsule and read the other way round.
    Physics2D::IgnoreCollision(box, capsule);
    EXPECT_TRUE(Physics2D::GetIgnoreCollision(capsule, box));
    box->SetEnabled(false);
    EXPECT_FALSE(Physics2D::GetIgnoreCollision(capsule, box)) << "forgotten when a collider is disabled";
    EXPECT_EQ(box->bounds().size(), Vector3(0));
    EXPECT_NEAR(capsule->bounds().size().x, 2, 1e-5f);
}

}  // namespace
