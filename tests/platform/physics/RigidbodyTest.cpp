/*
 * Checks how rigid bodies move as the engine ticks: free fall, kinematic carrying, drag, frozen
 * axes, spin and manual stepping. Each test starts its own Engine, builds bodies through MakeBody
 * and compares their state with values worked out from the stepping rule after a known number of
 * ticks.
 */
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

using namespace platform;

namespace {

constexpr float kStep = 0.02f;  // one fixed step per Tick(kStep)

// The position is set after parenting and in world space, so a body under a parent starts at that
// point wherever the parent stands.
Rigidbody* MakeBody(Vector3 position, Transform* parent = nullptr) {
    auto* go = GameObject::Create("body", parent);
    go->transform().SetPosition(position);
    return go->AddComponent<Rigidbody>();
}

TEST(Rigidbody, FallsByEulerStepsOncePerFixedStep) {
    Engine engine;
    Rigidbody* a = MakeBody({0, 10, 0});
    Rigidbody* b = MakeBody({5, 10, 0});
    const int steps = 50;
    for (int i = 0; i < steps; ++i) engine.Tick(kStep);
    // Velocity first, then position: y_n = y_0 + g dt^2 n (n + 1) / 2.
    float g = Physics::gravity().y;
    // For 50 steps of 0.02 the factor is 0.0004 * 50 * 51 / 2 = 0.51, so the body ends at 10 +
    // 0.51 g. The exact parabola would give 10 + 0.5 g.
    float expectedY = 10 + g * kStep * kStep * steps * (steps + 1) / 2.f;
    EXPECT_NEAR(a->position().y, expectedY, 1e-3f);
    EXPECT_NEAR(a->velocity().y, g * kStep * steps, 1e-3f);
    EXPECT_EQ(b->position().y, a->position().y) << "two bodies: still one world step per fixed step";

    engine.Tick(3 * kStep);  // a long frame runs three fixed steps
    EXPECT_NEAR(a->velocity().y, g * kStep * (steps + 3), 1e-3f);
}

TEST(Rigidbody, KinematicBodiesFollowTheirParentUntilDropped) {
    Engine engine;
    auto* model = GameObject::Create("model");
    Rigidbody* deco = MakeBody({0, 1, 0}, &model->transform());
    deco->SetIsKinematic(true);
    // An impulse given while kinematic must be dropped, not stored: after the drop below the
    // velocity is exactly (2, 0, 0), with no y part left from this call.
    deco->AddForce({0, 100, 0}, ForceMode::Impulse);
    model->transform().SetPosition({3, 0, 0});
    engine.Tick(kStep);
    EXPECT_EQ(deco->position(), Vector3(3, 1, 0)) << "no gravity, no force, carried by the parent";
    EXPECT_EQ(deco->velocity(), Vector3(0));
    deco->MovePosition({3, 2, 0});
    engine.Tick(kStep);
    EXPECT_EQ(deco->position(), Vector3(3, 2, 0));

    // The drop: out from under the model, dynamic, thrown.
    auto* root = GameObject::Create("decorationRoot");
    // true keeps the world position, so the body stays at (3, 2, 0) under its new parent. The x
    // checks below count from that 3.
    deco->transform().SetParent(&root->transform(), true);
    deco->SetIsKinematic(false);
    deco->SetUseGravity(false);
    deco->SetMass(2);
    // An impulse changes the velocity by impulse / mass, here 4 / 2 = 2.
    deco->AddForce({4, 0, 0}, ForceMode::Impulse);
    EXPECT_EQ(deco->velocity(), Vector3(2, 0, 0)) << "an impulse acts at once";
    engine.Tick(kStep);
    EXPECT_NEAR(deco->position().x, 3 + 2 * kStep, 1e-5f);
    model->transform().SetPosition({-10, 0, 0});
    engine.Tick(kStep);
    EXPECT_NEAR(deco->position().x, 3 + 4 * kStep, 1e-5f) << "no longer under the model";
}

TEST(Rigidbody, DragConstraintsAndSpin) {
    Engine engine;
    Rigidbody* body = MakeBody({0, 0, 0});
    body->SetDrag(1.5f);
    body->SetAngularDrag(0);
    body->SetVelocity({10, 0, 0});
    body->SetConstraints(RigidbodyConstraints::FreezePositionY);
    engine.Tick(kStep);
    // Drag divides the velocity once per step: 10 / (1 + 1.5 * 0.02) = 10 / 1.03, about 9.7087.
    // Multiplying by 1 - 0.03 would give 9.7, which the tolerance rejects.
    EXPECT_NEAR(body->velocity().x, 10 / (1 + 1.5f * kStep), 1e-4f);
    EXPECT_EQ(body->position().y, 0.f) << "gravity does not move a frozen axis";

    // A unit cube of mass 1 has inertia 1/6 about each axis.
    EXPECT_NEAR(body->inertiaTensor().x, 1 / 6.f, 1e-6f);
    body->AddTorque({0, 0.1f, 0}, ForceMode::Impulse);
    // 0.1 / (1/6) = 0.6 radians per second. With angular drag at 0 the next step turns the body by
    // 0.6 * 0.02 = 0.012 radians, about 0.69 degrees.
    EXPECT_NEAR(body->angularVelocity().y, 0.6f, 1e-5f);
    engine.Tick(kStep);
    EXPECT_NEAR(body->transform().eulerAngles().y, glm::degrees(0.6f * kStep), 1e-3f);
    body->SetFreezeRotation(true);
    EXPECT_TRUE(body->freezeRotation());
    Quaternion before = body->rotation();
    engine.Tick(kStep);
    EXPECT_EQ(body->rotation(), before);
    // Freezing the rotation adds to the constraints already set; the frozen y position must
    // survive it.
    EXPECT_EQ(body->constraints(),
              RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
}

TEST(Rigidbody, ManualSimulationWhenAutomaticIsOff) {
    Engine engine;
    Rigidbody* body = MakeBody({0, 0, 0});
    body->SetUseGravity(false);
    body->SetVelocity({0, 0, 1});
    Physics::SetAutoSimulation(false);
    engine.RunFrames(10);
    EXPECT_EQ(body->position(), Vector3(0));
    // One call moves the world by the whole time given: 1 * 0.5 = 0.5 along z.
    Physics::Simulate(0.5f);
    EXPECT_NEAR(body->position().z, 0.5f, 1e-6f);
    // The switch is static, not part of this engine, so a later test in the same process could
    // find its bodies standing still if it stayed off.
    Physics::SetAutoSimulation(true);
}

}  // namespace
