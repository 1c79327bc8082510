/*
 * Checks how decorations leave a model: which way and how fast they are thrown, when a thrown one
 * is destroyed, and what a SpecialDecor waits for before it drops. The fixture puts a model and a
 * decoration root on a GameManager, through which the decorations find them. RuviDecoration is
 * thrown by calling Drop directly, while SpecialDecor reacts to Bus messages about the layers of
 * its host piece.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "gameplay/level/GameManager.h"
#include "gameplay/model/RuviDecoration.h"
#include "gameplay/model/RuviMessages.h"
#include "gameplay/model/RuviPart.h"
#include "gameplay/model/SpecialDecor.h"
#include "platform/bus/Bus.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"

namespace {

using platform::Vector3;

// Length does not matter, so callers may pass (1, 0.6, 0) unnormalized, but neither vector may be
// zero. Rounding can lift the dot product of parallel vectors just above 1, where acos gives NaN;
// the clamp prevents that.
float AngleDegrees(Vector3 a, Vector3 b) {
    const float c = glm::dot(glm::normalize(a), glm::normalize(b));
    return glm::degrees(std::acos(std::clamp(c, -1.f, 1.f)));
}

// A model at the origin on the level manager, with its decoration folder, and pieces on it.
class DecorationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine.Tick();
        // A fixed seed makes the random spread and force the same on each run.
        platform::Random::InitState(11);
        manager = platform::GameObject::Create("GameManager")->AddComponent<GameManager>();
        model = &platform::GameObject::Create("Model")->transform();
        decorationRoot = &platform::GameObject::Create("Decorations")->transform();
        manager->targetModelTransform = model;
        manager->decorationRoot = decorationRoot;
    }

    RuviPart* AddPiece(Vector3 position) {
        auto* part = platform::GameObject::Create("Piece", model)->AddComponent<RuviPart>();
        // A piece that is its own ancestor is the top of its stack; a deeper layer names it as its
        // ancestor, as layer3 does below.
        part->ancestor = part;
        part->transform().SetPosition(position);
        return part;
    }
    // T goes on last, so when it is added the object is already in place, under its piece and with
    // a collider.
    template <class T>
    T* AddDecoration(RuviPart* piece, Vector3 position) {
        auto* go = platform::GameObject::Create("Deco", &piece->transform());
        go->transform().SetPosition(position);
        go->AddComponent<platform::SphereCollider>();
        return go->AddComponent<T>();
    }

    platform::Engine engine;
    GameManager* manager = nullptr;
    platform::Transform* model = nullptr;
    platform::Transform* decorationRoot = nullptr;
};

// ---------------------------------------------------------------- thrown decorations

TEST_F(DecorationTest, ADecorationIsThrownOutwardsOffTheModel) {
    struct Case {
        const char* name;
        Vector3 piece;
        Vector3 deco;
        Vector3 direction;
    };
    // First case: away from the piece is (-1, 0, 0), against the centre's (1, 0, 0), so the latter
    // is used. Second case: away from the piece is (0, 0, 1), away from the centre (0.894, 0,
    // 0.447). The expected vector matches 0.8 of the first plus 0.2 of the second, normalized to
    // (0.197, 0, 0.980), then lifted by 0.6 and normalized again.
    const Case cases[] = {
        // The piece-outward direction points into the model: the model-outward one is taken.
        {"inward", {2, 0, 0}, {1.5f, 0, 0}, {1, 0.6f, 0}},
        // Mostly away from the piece, a little away from the centre, lifted along up.
        {"sideways", {2, 0, 0}, {2, 0, 1}, {0.1691f, 0.5146f, 0.8408f}},
    };
    for (const Case& c : cases) {
        RuviPart* piece = AddPiece(c.piece);
        auto* deco = AddDecoration<RuviDecoration>(piece, c.deco);
        // No spread and equal force limits take chance out of the throw, so direction and speed
        // can be checked closely.
        deco->spreadAngle = 0.f;
        deco->minEjectionForce = deco->maxEjectionForce = 7.f;
        deco->Drop();

        EXPECT_EQ(deco->transform().parent(), decorationRoot) << c.name;
        EXPECT_NEAR(glm::length(deco->transform().position() - c.deco), 0.f, 1e-4f) << c.name;
        platform::Rigidbody* body = deco->rb.Get();
        ASSERT_NE(body, nullptr) << "a decoration without a body gets one";
        EXPECT_FALSE(body->isKinematic());
        EXPECT_FLOAT_EQ(body->drag(), 1.36f);
        EXPECT_FLOAT_EQ(body->angularDrag(), 1.36f);
        EXPECT_LT(AngleDegrees(body->velocity(), c.direction), 0.1f) << c.name;
        EXPECT_NEAR(glm::length(body->velocity()), 7.f, 1e-3f) << c.name;
        EXPECT_TRUE(deco->isDropping);
        EXPECT_EQ(deco->DropCount(), 1);
    }
}

TEST_F(DecorationTest, TheSpreadStaysWithinItsAngle) {
    for (int i = 0; i < 20; ++i) {
        RuviPart* piece = AddPiece({2, 0, 0});
        auto* deco = AddDecoration<RuviDecoration>(piece, {1.5f, 0, 0});
        deco->Drop();
        const Vector3 v = deco->rb->velocity();
        EXPECT_LE(AngleDegrees(v, {1, 0.6f, 0}), 5.01f);
        EXPECT_GE(glm::length(v), 6.f - 1e-3f);
        EXPECT_LE(glm::length(v), 8.f + 1e-3f);
        EXPECT_FALSE(std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z));
    }
    // At the model's centre no direction exists: thrown straight up, never along NaNs.
    RuviPart* piece = AddPiece({0, 0, 0});
    auto* deco = AddDecoration<RuviDecoration>(piece, {0, 0, 0});
    deco->Drop();
    // Piece, decoration and model centre coincide, so both outward directions have length zero and
    // cannot be normalized.
    EXPECT_LT(AngleDegrees(deco->rb->velocity(), {0, 1, 0}), 0.1f);
}

TEST_F(DecorationTest, AThrownDecorationIsDestroyedSoonAfterLeavingTheScreen) {
    auto* cameraObject = platform::GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<platform::Camera>();
    camera->SetOrthographic(true);
    cameraObject->transform().SetPosition({0, 0, -10});

    RuviPart* piece = AddPiece({1, 0, 0});
    auto* deco = AddDecoration<RuviDecoration>(piece, {1.2f, 0, 0});
    platform::Ref<platform::GameObject> object(&deco->gameObject());
    deco->Drop();

    int offScreenSince = -1, frame = 0;
    for (; frame < 60 * 20 && object; ++frame) {
        const Vector3 v = camera->WorldToViewportPoint(object->transform().position());
        const bool off = v.x < -0.1f || v.x > 1.1f || v.y < -0.1f || v.y > 1.1f;
        // Holds the first frame of the current stay outside; coming back resets it. The 0.1 margin
        // counts as on the screen, so a destruction there fails too.
        if (off && offScreenSince < 0) offScreenSince = frame;
        if (!off) offScreenSince = -1;
        engine.Tick();
        if (!object) {
            EXPECT_GE(offScreenSince, 0) << "destroyed while on the screen";
        }
    }
    ASSERT_FALSE(object) << "still alive after 20 s";
    // Tested every half second: gone within 30 frames of leaving (and the frame it is destroyed in).
    EXPECT_LE(frame - offScreenSince, 32);
}

// ---------------------------------------------------------------- special decorations

TEST_F(DecorationTest, ASpecialDecorationWaitsForItsWholeStack) {
    RuviPart* host = AddPiece({2, 0, 0});
    RuviPart* other = AddPiece({-2, 0, 0});
    auto* deco = AddDecoration<SpecialDecor>(host, {1.5f, 0, 0});
    engine.Tick();  // Start takes the level manager's model

    // It left its piece for the piece's parent, where it was.
    EXPECT_EQ(deco->hostPart.Get(), host);
    EXPECT_EQ(deco->transform().parent(), model);
    EXPECT_NEAR(glm::length(deco->transform().position() - Vector3(1.5f, 0, 0)), 0.f, 1e-4f);
    EXPECT_EQ(deco->rootModelPart.Get(), model);

    auto* layer3 = platform::GameObject::Create("Layer3", model)->AddComponent<RuviPart>();
    layer3->ancestor = host;
    host->gameObject().SetActive(false);  // the surface layer has dissolved
    // Neither message may start the drop: the first concerns the host's stack but reports just the
    // threshold, the second is the right kind but its piece is its own ancestor, not the host.
    platform::Bus::Send(RuviLastLayerDissolveThresholdReached{layer3});
    platform::Bus::Send(RuviLastLayerCleared{other});
    EXPECT_FALSE(deco->isDropping);
    // An inactive parent makes its children inactive, so this holds because the decoration has
    // moved from the host to the model.
    EXPECT_TRUE(deco->gameObject().activeInHierarchy()) << "the host hiding must not hide it";

    platform::ScopedLogCapture log;
    // layer3 counts through its ancestor, which is the host.
    platform::Bus::Send(RuviLastLayerCleared{layer3});
    EXPECT_TRUE(log->Contains("React to RuviLastLayerCleared"));
    EXPECT_TRUE(log->Contains("Special Decor Drop"));
    ASSERT_TRUE(deco->isDropping);
    EXPECT_EQ(deco->transform().parent(), decorationRoot);
    EXPECT_TRUE(deco->collider()->isTrigger());
    platform::Rigidbody* body = deco->rigidbody();
    EXPECT_FALSE(body->isKinematic());
    EXPECT_TRUE(body->useGravity());
    EXPECT_FLOAT_EQ(body->drag(), 1.5f);
    EXPECT_FLOAT_EQ(body->angularDrag(), 1.5f);
    // No reversal here: away from its piece, into the model's side, lifted; at most 5 degrees off.
    EXPECT_LE(AngleDegrees(body->velocity(), {-1, 0.6f, 0}), 5.01f);
    // The same places gave RuviDecoration (1, 0.6, 0): there the inward direction is turned round,
    // here (-1, 0, 0) is kept.
    EXPECT_NEAR(glm::length(body->velocity()), 5.f, 1e-3f);

    // Disabled, it hears nothing.
    auto* asleep = AddDecoration<SpecialDecor>(other, {-2, 0.5f, 0});
    asleep->SetEnabled(false);
    platform::Bus::Send(RuviLastLayerCleared{other});
    EXPECT_FALSE(asleep->isDropping);
}

}  // namespace
