/*
 * Flies pooled ghosts to a slot or a temporary box and checks their path, their timing and their
 * return to the pool, one engine tick at a time. The service creates a ghost, a flight call moves
 * it over the following frames, its completion runs while the ghost is still active, and only then
 * is the ghost released. Where the pose at landing matters, it is therefore read in the completion
 * or just before the last tick. Durations are counted in fixed frames of 1/60 s, so a flight of
 * 0.5 s takes 30 of them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "framework/kit/PoolManager.h"
#include "gameplay/model/RuviColorDatabase.h"
#include "gameplay/model/RuviColorManager.h"
#include "gameplay/model/RuviGhost.h"
#include "gameplay/play_area/Box.h"
#include "gameplay/play_area/BoxManager.h"
#include "gameplay/play_area/Slot.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Templates.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/tween/TransformTweens.h"

namespace {

using platform::Quaternion;
using platform::Vector3;

// The tolerance is absolute and applies to each axis on its own.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A quaternion and its negative describe the same rotation, so the dot product of two equal unit
// rotations may be 1 or -1; taking the absolute value accepts both. The tolerance lets through a
// difference of roughly 1.6 degrees.
void ExpectSameRotation(const Quaternion& a, const Quaternion& b) {
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.f, 1e-4f);
}

// The play scene's share of a flight: the pools, the colours, the ghost service with its template
// (two rings), and a slot at (3, 0, 0) turned a quarter about Y with world scale 2.
class RuviGhostTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine.Tick();  // a first frame, so frame times are the fixed step
        // Has to be registered before the service's prefab is loaded under the same path further
        // down.
        platform::Templates::Register("Test/Ghost", [](platform::GameObject& root) {
            auto* ghost = root.AddComponent<RuviGhost>();
            for (const char* name : {"Ring0", "Ring1"}) {
                auto* ring = platform::GameObject::Create(name, &root.transform());
                ghost->allRings.emplace_back(ring->AddComponent<platform::MeshRenderer>());
            }
        });
        tealString = platform::Material::Create(platform::Shader::Find("Standard"), "teal string");
        auto* db = platform::ScriptableObject::CreateInstance<RuviColorDatabase>();
        // Teal is the only colour with a string material, which leaves any other, such as Sky, as
        // the missing case.
        db->slotStringColorMaterialPairs = {{RuviColor::Teal, tealString}};
        db->BuildLookup();
        // The rings take their material from this manager's database, so it must be in place
        // before a ghost is created.
        platform::GameObject::Create("Colors")->AddComponent<RuviColorManager>()->colorDatabase = db;

        pools = PoolManager::Instance();
        container = &platform::GameObject::Create("Ghosts")->transform();
        {
            platform::ConstructionScope scope;  // the fields are set before the service wakes
            service = platform::GameObject::Create("GhostService")->AddComponent<RuviGhostService>();
            service->ghostPrefab = platform::Resources::Load<platform::GameObject>("Test/Ghost");
            service->ghostContainer = container;
        }
        auto* slotObject = platform::GameObject::Create("SlotA");
        // Position, turn and scale all differ from what NewGhost starts with, so a landing that
        // left out one of them would show.
        slotObject->transform().SetPosition({3, 0, 0});
        slotObject->transform().SetRotation(glm::angleAxis(glm::radians(90.f), Vector3(0, 1, 0)));
        slotObject->transform().SetLocalScale({2, 2, 2});
        slot = slotObject->AddComponent<Slot>();
    }

    // Starts at the origin with unit scale and no turn; the quaternion's first argument is w, so
    // (1, 0, 0, 0) is the identity.
    RuviGhost* NewGhost() {
        return service->Create(RuviColor::Teal, {0, 0, 0}, Quaternion(1, 0, 0, 0), {1, 1, 1});
    }

    // A jump's completion that checks the ghost sits on the slot (placed, turned and scaled as it)
    // and records the landing and whether the ghost was still out of the pool then.
    std::function<void()> LandingCheck(RuviGhost* ghost, bool& landed, bool& activeAtLanding) {
        // The two flags are held by reference and must outlive the flight. The position and scale
        // are the fixed values from SetUp, so this check suits only tests that leave the slot
        // where it is.
        return [this, ghost, &landed, &activeAtLanding] {
            landed = true;
            activeAtLanding = ghost->gameObject().activeSelf();
            ExpectNear(ghost->transform().position(), {3, 0, 0});
            ExpectSameRotation(ghost->transform().rotation(), slot->transform().rotation());
            ExpectNear(ghost->transform().localScale(), {2, 2, 2});
        };
    }

    // Ticks until `landed` is set (at most `maxFrames`); answers the number of frames it took.
    int TicksUntil(const bool& landed, int maxFrames = 200) {
        // Answers 0 if the landing has already happened. The limit keeps a flight that never lands
        // from hanging the test: the caller's upper bound on frames then fails instead. Ticks made
        // before the call are not included.
        int frames = 0;
        while (!landed && frames < maxFrames) {
            engine.Tick();
            ++frames;
        }
        return frames;
    }

    platform::Engine engine;
    platform::Material* tealString = nullptr;
    PoolManager* pools = nullptr;
    platform::Transform* container = nullptr;
    RuviGhostService* service = nullptr;
    Slot* slot = nullptr;
};

TEST_F(RuviGhostTest, CreateTakesAPlacedColouredGhostFromThePool) {
    EXPECT_EQ(RuviGhostService::Instance(), service);
    EXPECT_EQ(pools->CountInactive("ghost"), 0);  // the pool makes nothing ahead

    const Quaternion turn = glm::angleAxis(glm::radians(30.f), Vector3(1, 0, 0));
    RuviGhost* ghost = service->Create(RuviColor::Teal, {1, 2, 3}, turn, {0.5f, 0.5f, 0.5f});
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(pools->CountInactive("ghost"), 0);  // a new clone, none was waiting
    EXPECT_TRUE(ghost->gameObject().activeSelf());
    EXPECT_EQ(ghost->transform().parent(), container);
    ExpectNear(ghost->transform().position(), {1, 2, 3});
    ExpectSameRotation(ghost->transform().rotation(), turn);
    ExpectNear(ghost->transform().localScale(), {0.5f, 0.5f, 0.5f});
    // The rings refer to the database's own material and not to a copy, so the pointers match.
    for (auto& ring : ghost->allRings) EXPECT_EQ(ring->sharedMaterial(), tealString);

    // A colour without a string material leaves the rings as they are.
    ghost->ApplyColor(RuviColor::Sky);
    for (auto& ring : ghost->allRings) EXPECT_EQ(ring->sharedMaterial(), tealString);
}

TEST_F(RuviGhostTest, JumpArcsOntoTheSlotAndLandsAfterJumpDuration) {
    RuviGhost* ghost = NewGhost();
    bool landed = false;
    bool activeAtLanding = false;
    service->JumpToSlotCustom(ghost, slot, LandingCheck(ghost, landed, activeAtLanding), false, 0.f);

    // Fixed 1/60 s frames, 0.5 s jump: step k of 30 is at a = k / 30; the first step runs at once.
    const float power = service->jumpPower;
    int step = 1;
    float highest = 0.f;
    // The position is read before the tick, so step k is seen after k - 1 ticks. Sideways the path
    // eases out, and upwards it is a parabola. At step 15, a = 0.5 and e = 0.75, giving x = 2.25
    // and y = jumpPower, the top of the arc. At step 30, a = 1, giving x = 3 and y = 0, which is
    // the slot.
    for (; step <= 30 && !landed; ++step) {
        const float a = step / 30.f;
        const float e = a * (2.f - a);
        SCOPED_TRACE(step);
        ExpectNear(ghost->transform().position(), {3.f * e, 4.f * a * (1.f - a) * power, 0.f}, 1e-3f);
        highest = std::max(highest, ghost->transform().position().y);
        if (step == 15) {
            EXPECT_NEAR(ghost->transform().position().y, power, 1e-4f);
        }
        engine.Tick();
    }
    EXPECT_NEAR(highest, power, 1e-4f);
    // The counter goes up once more after the thirtieth pass. A flight that had not landed would
    // also leave 31 here, so the flag has to be checked as well.
    EXPECT_EQ(step, 31);  // thirty frames: exactly jumpDuration
    EXPECT_TRUE(landed);
    EXPECT_TRUE(activeAtLanding);  // the completion runs before the release
    EXPECT_FALSE(ghost->gameObject().activeSelf());
    // A released ghost leaves the container and waits, inactive, under the pool's root.
    EXPECT_EQ(ghost->transform().parent(), pools->poolRootContainer.Get());
    EXPECT_EQ(pools->CountInactive("ghost"), 1);
}

TEST_F(RuviGhostTest, JumpFollowsAMovingSlot) {
    RuviGhost* ghost = NewGhost();
    bool landed = false;
    service->TryJumpToSlot(
        ghost, slot, [&] { landed = true; }, false, 0.f);
    for (int i = 0; i < 10; ++i) engine.Tick();
    // Moved a third of the way through the flight. The ghost can only end up here if it follows
    // the slot while flying instead of keeping the target it started with.
    slot->transform().SetPosition({0, 1, 5});
    Vector3 atLanding{};
    service->JumpToSlotCustom(
        NewGhost(), slot, [] {}, false, 0.f);  // a second flight does not disturb the first
    for (int i = 0; i < 200 && !landed; ++i) {
        // Read before each tick, so after the loop it holds the last place seen in flight and not
        // one taken after the release.
        atLanding = ghost->transform().position();
        engine.Tick();
    }
    ASSERT_TRUE(landed);
    ExpectNear(atLanding, {0, 1, 5});
}

TEST_F(RuviGhostTest, RandomDelayHoldsTheStartWithinTheMostDelay) {
    RuviGhost* ghost = NewGhost();
    bool landed = false;
    service->JumpToSlotCustom(
        ghost, slot, [&] { landed = true; }, true, 0.3f);
    const int frames = TicksUntil(landed);
    // The delay is random, so only its limits can be checked: 30 frames of flight, up to 18 more
    // for 0.3 s, and one for rounding to whole frames.
    EXPECT_GE(frames, 30);
    EXPECT_LE(frames, 30 + 18 + 1);
}

TEST_F(RuviGhostTest, WaitAndJumpStartsWhenTheBoxStandsStill) {
    platform::GameObject::Create("Boxes")->AddComponent<BoxManager>();
    // The tween moves this parent and not the box, whose own local position stays the same. The
    // wait has to notice motion that comes from above.
    auto* place = platform::GameObject::Create("Place");
    auto* box = platform::GameObject::Create("Box", &place->transform())->AddComponent<Box>();
    slot->transform().SetParent(&box->transform(), true);
    // Tells the slot which box it belongs to, and so whose standing still the ghost waits for.
    slot->ParentBox = box;
    platform::DOMove(&place->transform(), {0, 0, 1}, 0.3f);

    RuviGhost* ghost = NewGhost();
    bool landed = false;
    service->StartCoroutine(service->WaitAndJump(
        ghost, slot, [&] { landed = true; }, false, 0.f));
    // The move lasts 0.3 s, or 18 frames. For the first 15 of them the ghost must not leave its
    // place.
    for (int i = 0; i < 15; ++i) {
        engine.Tick();
        ExpectNear(ghost->transform().position(), {0, 0, 0});
    }
    // Adds the 15 frames already spent, so the total counts from the start of the wait: 18 for the
    // box and 30 for the jump make 48, with two frames of slack for noticing that the box has
    // stopped.
    const int frames = 15 + TicksUntil(landed);
    EXPECT_GE(frames, 18 + 30);
    EXPECT_LE(frames, 18 + 30 + 2);
    // Compared with the slot's present position, since the slot was carried along with the box.
    ExpectNear(ghost->transform().position(), slot->transform().position());
}

TEST_F(RuviGhostTest, TweenJumpLandsOnTheSlotAndLogs) {
    platform::ScopedLogCapture log;
    RuviGhost* ghost = NewGhost();
    bool landed = false;
    bool activeAtLanding = false;
    service->JumpToSlot(ghost, slot, LandingCheck(ghost, landed, activeAtLanding), false, 0.f);
    const int frames = TicksUntil(landed);
    // The tween may need one frame more than the 30 of its 0.5 s, unlike the stepped jump, which
    // takes exactly 30.
    EXPECT_GE(frames, 30);
    EXPECT_LE(frames, 31);
    EXPECT_TRUE(activeAtLanding);
    EXPECT_TRUE(log->Contains("[JumpToSlot] OnComplete fired for slot SlotA"));
    EXPECT_FALSE(ghost->gameObject().activeSelf());
    EXPECT_EQ(pools->CountInactive("ghost"), 1);
}

TEST_F(RuviGhostTest, FlyToTempBoxMovesBeyondTheBoxThenShrinks) {
    auto* cameraObject = platform::GameObject::Create("BoxCamera");
    cameraObject->transform().SetRotation(
        glm::angleAxis(glm::radians(90.f), Vector3(0, 1, 0)));  // looks along +X
    auto* camera = cameraObject->AddComponent<platform::Camera>();

    // The limits follow from the durations: 30 frames of flight and 12 of shrinking make 42. A
    // drawn delay adds up to 12, and a given one of 0.25 s adds 15, which makes 57. Each upper
    // limit allows one frame more for rounding.
    struct Case {
        const char* name;
        float startDelay;
        int minFrames;
        int maxFrames;
    };
    // 0.5 s flight and 0.2 s shrink; a negative or not-a-number delay is drawn from [0, 0.2] s.
    const Case cases[] = {
        {"no delay", 0.f, 42, 43},
        {"negative", -1.f, 42, 55},
        {"not a number", std::numeric_limits<float>::quiet_NaN(), 42, 55},
        {"given", 0.25f, 57, 58},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RuviGhost* ghost = NewGhost();
        bool landed = false;
        // The scale starts at 1 so that the zero expected below must have come from the ghost. The
        // completion writes to these locals, so each round has to see its landing before they go
        // out of scope.
        Vector3 positionAtLanding{}, scaleAtLanding{1, 1, 1};
        service->FlyToTempBox(
            ghost, {0, 0, 4}, camera,
            [&] {
                landed = true;
                positionAtLanding = ghost->transform().position();
                scaleAtLanding = ghost->transform().localScale();
            },
            c.startDelay);
        engine.Tick();
        if (c.startDelay == 0.f) {
            EXPECT_GT(ghost->transform().position().x, 0.f);  // under way at once
        }
        // The 1 stands for the tick made just above to see whether the ghost had set off.
        const int frames = 1 + TicksUntil(landed);
        EXPECT_GE(frames, c.minFrames);
        EXPECT_LE(frames, c.maxFrames);
        // The target is (0, 0, 4) and the camera looks along +X, so the ghost comes to rest 0.1
        // beyond the target in the direction of view.
        ExpectNear(positionAtLanding, {0.1f, 0, 4});
        ExpectNear(scaleAtLanding, {0, 0, 0});
        EXPECT_FALSE(ghost->gameObject().activeSelf());
    }
    // Four flights leave a single ghost in the pool: each round took back the one that the round
    // before had released.
    EXPECT_EQ(pools->CountInactive("ghost"), 1);
}

}  // namespace
