#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/events/CommonHook.h"
#include "framework/kit/PoolManager.h"
#include "gameplay/model/Rope.h"
#include "gameplay/model/RuviColorManager.h"
#include "gameplay/model/RuviPart.h"
#include "gameplay/model/RuviRopeController.h"
#include "gameplay/play_area/Slot.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SystemInfo.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shader.h"
#include "platform/splines/SplineComputer.h"
#include "platform/splines/SplineMesh.h"
#include "ui_kit/audio/SettingManager.h"

namespace {

using platform::Vector3;
using RopeEnd = RuviRopeController::RopeEnd;

void ExpectNear(const Vector3& a, const Vector3& b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// Ten rings going down the piece, ring i at y = -0.1 i with one point on each side (x = 1, x = -1).
std::vector<RingPoints> TenRings() {
    std::vector<RingPoints> rings;
    for (int i = 0; i < 10; ++i) {
        const float y = -0.1f * static_cast<float>(i);
        rings.push_back(RingPoints{{Vector3(1, y, 0), Vector3(-1, y, 0)}});
    }
    return rings;
}

TEST(RopeMathTest, LowerEndZigzagsOverTheRingsAsTheDissolveRuns) {
    const std::vector<RingPoints> ten = TenRings();
    const std::vector<RingPoints> single{RingPoints{{Vector3(1, 0, 0), Vector3(-1, 0, 0)}}};
    struct Case {
        const char* name;
        const std::vector<RingPoints>* rings;
        Vector3 last;
        float p;
        Vector3 expected;
    };
    for (const Case& c : {
             // Whole piece: on ring 0, on the far side from where the end came from.
             Case{"p=1", &ten, {1, 0, 0}, 1.f, {-1, 0, 0}},
             // Half dissolved, 10 rings: half way from ring 4 (far from the last end) to ring 5 (far
             // from that point).
             Case{"p=0.5", &ten, {1, 0, 0}, 0.5f, {0, -0.45f, 0}},
             Case{"p=0.5 from the other side", &ten, {-1, -0.3f, 0}, 0.5f, {0, -0.45f, 0}},
             // f = 8.91: 0.91 of the way from ring 8 (far side, x = -1) to ring 9 (x = 1).
             Case{"near the end", &ten, {1, 0, 0}, 0.01f, {0.82f, -0.891f, 0}},
             // One ring: both look-ups use ring 0, the end stays on it.
             Case{"single ring", &single, {1, 0, 0}, 0.3f, {-1, 0, 0}},
         }) {
        SCOPED_TRACE(c.name);
        ExpectNear(Rope::BottomLocalAt(*c.rings, c.last, c.p), c.expected, 1e-3f);
    }
    // Ties go to the first point; no points leave the reference.
    EXPECT_EQ(Rope::PickFarthest({{1, 0, 0}, {-1, 0, 0}}, Vector3(0)), Vector3(1, 0, 0));
    EXPECT_EQ(Rope::PickFarthest({}, Vector3(7, 0, 0)), Vector3(7, 0, 0));
}

TEST(RopeMathTest, EndTextNamesTheTargetTheEndAndTheLifetime) {
    RopeEnd end;
    end.target = Slot::AreaType::Box;
    end.lifetimeSeconds = 1.2;
    EXPECT_EQ(end.Describe(), "rope: box slot, retracted after 1.2 s");
    end.target = Slot::AreaType::Waiting;
    end.kind = RuviRopeController::RopeEndKind::Cleared;
    end.lifetimeSeconds = 0.44;
    EXPECT_EQ(end.Describe(), "rope: waiting slot, cleared after 0.4 s");
}

// The play scene's share of a thread: the pools, the controller with the built-in thread template,
// a waiting slot and a box slot, and a piece at (0, 1, 0) scaled 0.5 carrying the ten rings.
class RopeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine.Tick();
        pools = PoolManager::Instance();
        controller = platform::GameObject::Create("Ropes")->AddComponent<RuviRopeController>();
        waiting = MakeSlot("Waiting", Slot::AreaType::Waiting, {-2, 4, 0});
        box = MakeSlot("Box", Slot::AreaType::Box, {2, 4, 0});
        piece = MakePiece(std::make_shared<const RopeRingBakeData>(RopeRingBakeData{0, 1, 0, 0, 0, TenRings()}));
        RuviRopeController::OnRopeEnded.Add(listener);
    }
    void TearDown() override { RuviRopeController::OnRopeEnded.Remove(listener); }

    Slot* MakeSlot(const std::string& name, Slot::AreaType area, Vector3 position) {
        auto* go = platform::GameObject::Create(name);
        go->transform().SetPosition(position);
        auto* slot = go->AddComponent<Slot>();
        slot->Area = area;
        auto* anchor = platform::GameObject::Create("RopeTop", &go->transform());
        anchor->transform().SetLocalPosition({0, 0.3f, 0});
        slot->ropeTopAnchor = &anchor->transform();
        return slot;
    }
    RuviPart* MakePiece(std::shared_ptr<const RopeRingBakeData> bake) {
        auto* go = platform::GameObject::Create("Piece");
        go->transform().SetPosition({0, 1, 0});
        go->transform().SetLocalScale({0.5f, 0.5f, 0.5f});
        go->AddComponent<platform::MeshRenderer>();
        auto* part = go->AddComponent<RuviPart>();
        part->ApplyColor(RuviColor::Teal);
        part->ropeBakeData = std::move(bake);
        return part;
    }
    Rope* Live(size_t i) { return controller->LiveRopes().at(i).Get(); }
    // The slots' orthographic camera straight ahead and the model's perspective camera above,
    // looking down at 45 degrees.
    std::pair<platform::Camera*, platform::Camera*> MakeCameras() {
        auto* orthoObject = platform::GameObject::Create("SlotCamera");
        orthoObject->transform().SetPosition({0, 0, -10});
        auto* ortho = orthoObject->AddComponent<platform::Camera>();
        ortho->SetOrthographic(true);
        auto* perspObject = platform::GameObject::Create("ModelCamera");
        perspObject->transform().SetPosition({0, 10, -10});
        perspObject->transform().SetRotation(glm::angleAxis(glm::radians(45.f), Vector3(1, 0, 0)));
        return {ortho, perspObject->AddComponent<platform::Camera>()};
    }
    // Ticks until the condition holds (at most 600 frames); answers the game seconds it took.
    template <class F>
    float TickUntil(F done) {
        const float start = platform::Time::time();
        for (int i = 0; i < 600 && !done(); ++i) engine.Tick();
        return platform::Time::time() - start;
    }

    platform::Engine engine;
    PoolManager* pools = nullptr;
    RuviRopeController* controller = nullptr;
    Slot* waiting = nullptr;
    Slot* box = nullptr;
    RuviPart* piece = nullptr;
    std::vector<RopeEnd> ends;
    platform::Delegate<const RopeEnd&> listener{[this](const RopeEnd& e) { ends.push_back(e); }};
    static constexpr float kFrame = 1.f / 60.f;
};

TEST_F(RopeTest, ThreadIsThickerToAWaitingSlotAndTakesTheStringMaterial) {
    controller->SpawnRope(piece, waiting, RuviColor::None, false);
    controller->SpawnRope(piece, box, RuviColor::Pink, false);
    ASSERT_EQ(controller->ActiveRopeCount(), 2);
    struct Case {
        Rope* rope;
        float thickness;
        RuviColor shown;
    };
    for (const Case& c : {Case{Live(0), 2.5f, RuviColor::Teal}, Case{Live(1), 2.f, RuviColor::Pink}}) {
        const platform::SplineMesh::Channel* channel = c.rope->_splineMesh->GetChannel(0);
        EXPECT_EQ(channel->minScale, platform::Vector2(c.thickness, c.thickness));
        EXPECT_EQ(channel->maxScale, platform::Vector2(c.thickness, c.thickness));
        EXPECT_EQ(c.rope->mr->sharedMaterial(), RuviColorManager::Instance()->GetSlotStringMaterial(c.shown));
        EXPECT_EQ(c.rope->mr->ResolveFloat(platform::Shader::PropertyToID("_ThreadAnim")), 1.f);
        EXPECT_FALSE(c.rope->mr->enabled()) << "hidden in the frame it starts";
    }
    // The records keep what the caller asked for.
    EXPECT_EQ(controller->Ropes()[0].color, RuviColor::None);
    EXPECT_EQ(controller->Ropes()[1].color, RuviColor::Pink);
    engine.Tick();
    EXPECT_TRUE(Live(0)->mr->enabled());
    // The tube is drawn at the waiting slot's thickness.
    const platform::Mesh* tube = Live(0)->_splineMesh->mesh();
    ASSERT_NE(tube, nullptr);
    EXPECT_GT(tube->vertexCount(), 0);
}

TEST_F(RopeTest, TopIsWhereThePerspectiveRayMeetsThePlaneElseTheAnchor) {
    const auto cameras = MakeCameras();
    platform::Camera* ortho = cameras.first;
    platform::Camera* persp = cameras.second;
    platform::GameObject* orthoObject = &ortho->gameObject();
    platform::GameObject* perspObject = &persp->gameObject();
    const platform::Plane plane = controller->ropePlane;
    ASSERT_NEAR(plane.GetDistanceToPoint({0, 3.5f, 0}), 0.f, 1e-6f);

    // Through the ray: on the plane, and where the model's camera shows the slot's screen point.
    const Vector3 anchor = box->GetAnchorWorldPosition();
    const Vector3 top = Rope::ComputeTopWorld(box, ortho, persp, plane);
    EXPECT_NEAR(top.y, 3.5f, 1e-3f);
    const Vector3 slotScreen = ortho->WorldToScreenPoint(anchor);
    const Vector3 topScreen = persp->WorldToScreenPoint(top);
    EXPECT_NEAR(topScreen.x, slotScreen.x, 0.05f);
    EXPECT_NEAR(topScreen.y, slotScreen.y, 0.05f);
    EXPECT_GT(glm::length(top - anchor), 0.1f);

    // The anchor itself: without cameras, for a ray along the plane, for a meeting behind the camera.
    ExpectNear(Rope::ComputeTopWorld(box, nullptr, persp, plane), anchor);
    orthoObject->transform().SetPosition({anchor.x, anchor.y, -10});  // the anchor at the view centre
    perspObject->transform().SetPosition({0, 3.5f, -10});
    perspObject->transform().SetRotation(platform::Quaternion(1, 0, 0, 0));  // looks along the plane
    ExpectNear(Rope::ComputeTopWorld(box, ortho, persp, plane), anchor);
    perspObject->transform().SetPosition({0, 10, 0});
    perspObject->transform().SetRotation(glm::angleAxis(glm::radians(-90.f), Vector3(1, 0, 0)));  // looks up
    ExpectNear(Rope::ComputeTopWorld(box, ortho, persp, plane), anchor);
}

// The grown thread keeps its top between frames while nothing it depends on moved: a moving slot,
// either camera's placement or settings, the screen or the plane must reach the next frame's top.
TEST_F(RopeTest, GrownThreadsTopFollowsTheSlotTheCamerasAndThePlane) {
    const auto cameras = MakeCameras();
    platform::Camera* ortho = cameras.first;
    platform::Camera* persp = cameras.second;
    platform::GameObject* orthoObject = &ortho->gameObject();
    platform::GameObject* perspObject = &persp->gameObject();
    platform::GameObject* thread = platform::Templates::Build(Rope::TemplateKey);
    ASSERT_NE(thread, nullptr);
    auto* rope = thread->GetComponent<Rope>();
    rope->Initialize(piece, box, nullptr, ortho, persp, controller->ropePlane, 0.8f, 0.5f, 20.f, 0.1f, false);
    TickUntil([&] { return !rope->isSpawning; });
    ASSERT_FALSE(rope->isSpawning);

    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"nothing", [] {}},
        {"slot moves", [&] { box->transform().SetPosition({1.5f, 3.5f, 0}); }},
        {"anchor moves", [&] { box->ropeTopAnchor->SetLocalPosition({0, 0.4f, 0}); }},
        {"slot camera moves", [&] { orthoObject->transform().SetPosition({0.5f, 0, -10}); }},
        {"slot camera zooms", [&] { ortho->SetOrthographicSize(6); }},
        {"model camera turns",
         [&] { perspObject->transform().SetRotation(glm::angleAxis(glm::radians(50.f), Vector3(1, 0, 0))); }},
        {"model camera widens", [&] { persp->SetFieldOfView(70); }},
        {"screen", [&] { platform::Screen::SetSize(1000, 1000); }},
        {"plane", [&] { rope->ropePlane = platform::Plane(Vector3(0, 1, 0), Vector3(0, 3, 0)); }},
    };
    Vector3 before = rope->topWorld;
    for (const Change& change : changes) {
        change.apply();
        engine.Tick();
        const Vector3 expected = Rope::ComputeTopWorld(box, ortho, persp, rope->ropePlane);
        EXPECT_TRUE(rope->topWorld == expected) << change.what;
        EXPECT_FALSE(rope->topWorld == box->GetAnchorWorldPosition()) << change.what << ": the ray meets the plane";
        if (std::string(change.what) != "nothing") {
            EXPECT_FALSE(rope->topWorld == before) << change.what;
        }
        before = rope->topWorld;
    }
    platform::Object::DestroyImmediate(thread);
}

// Grows in 0.2 s, follows the dissolve, flies up 0.1 s after the piece is gone, then leaves.
TEST_F(RopeTest, ThreadGrowsFollowsTheDissolveAndRetractsOnGameTime) {
    auto* sounds = platform::GameObject::Create("Settings")->AddComponent<SettingManager>();
    controller->SpawnRope(piece, waiting, RuviColor::None, true);
    EXPECT_EQ(sounds->PlayedSounds(), std::vector<EnumAudio>{EnumAudio::knitting});
    Rope* rope = Live(0);
    const Vector3 start = rope->spawnStartWorld;
    ExpectNear(start, {0.5f, 1, 0});  // ring 0's first point through the piece's placement
    ExpectNear(rope->spawnEndWorld, waiting->GetAnchorWorldPosition());

    const float grow = TickUntil([&] { return !rope->isSpawning; });
    EXPECT_NEAR(grow, 0.2f, kFrame / 2);
    ExpectNear(rope->topWorld, rope->spawnEndWorld);
    // The lower end sits on ring 0 of the piece and crosses to its far side every frame.
    EXPECT_NEAR(rope->bottomWorld.y, 1.f, 1e-4f);
    EXPECT_NEAR(std::fabs(rope->bottomWorld.x), 0.5f, 1e-4f);
    const float side = rope->bottomWorld.x;
    engine.Tick();
    EXPECT_NEAR(rope->bottomWorld.x, -side, 1e-4f);

    piece->dissolveDuration = 1.f;
    piece->ForceDissolve(false);
    TickUntil([&] { return piece->DissolveProgress() <= 0.5f; });
    EXPECT_LT(rope->bottomWorld.y, 1.f - 0.5f * 0.35f);  // past ring 3.5 in world units (scale 0.5)
    EXPECT_GT(rope->bottomWorld.y, 1.f - 0.5f * 0.55f);
    EXPECT_FALSE(rope->isRetracting);

    TickUntil([&] { return piece->DissolveProgress() <= 0.f; });
    EXPECT_EQ(controller->ActiveRopeCount(), 1);
    const int waitingBefore = pools->CountInactive(RuviRopeController::PoolKey);
    const float retract = TickUntil([&] { return controller->ActiveRopeCount() == 0; });
    EXPECT_NEAR(retract, 0.1f, 1.5f * kFrame);
    EXPECT_EQ(pools->CountInactive(RuviRopeController::PoolKey), waitingBefore + 1);
    EXPECT_FALSE(rope->gameObject().activeSelf());

    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].target, Slot::AreaType::Waiting);
    EXPECT_EQ(ends[0].kind, RuviRopeController::RopeEndKind::Retracted);
    EXPECT_TRUE(ends[0].firstOfLevel);
    EXPECT_NEAR(ends[0].lifetimeSeconds, 0.2 + kFrame + 1.0 + 0.1, 3 * kFrame);
    ASSERT_TRUE(controller->FirstRopeEnd().has_value());
    EXPECT_EQ(controller->FirstRopeEnd()->Describe(), "rope: waiting slot, retracted after 1.3 s");
}

// The spline's points are worked out only when something reads them: they must be the frame's,
// whatever the thread's settings became after it, and a thread taken away before the read must
// leave its points behind for the spline.
TEST_F(RopeTest, SplinePointsReadAfterTheFrameAreThatFramesPoints) {
    controller->SpawnRope(piece, box, RuviColor::None, false);
    Rope* rope = Live(0);
    // No sway: the inner points are the straight line dropped by the sag.
    rope->swayAmplitude = 0.f;
    piece->dissolveDuration = 1.f;
    piece->ForceDissolve(false);
    TickUntil([&] { return !rope->isSpawning && piece->DissolveProgress() < 0.8f; });
    const Vector3 top = rope->topWorld, bottom = rope->bottomWorld;
    std::vector<Vector3> expected{top};
    for (const float t : {0.25f, 0.5f, 0.75f})
        expected.push_back(top + (bottom - top) * t + Vector3(0, -rope->sagAmount, 0));
    expected.push_back(bottom);
    rope->sagAmount = 3.f;
    rope->swayAmplitude = 2.f;
    const std::vector<platform::SplinePoint> points = rope->spline->GetPoints(platform::SplineSpace::World);
    ASSERT_EQ(points.size(), expected.size());
    for (size_t i = 0; i < points.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectNear(points[i].position, expected[i]);
        ExpectNear(points[i].normal, {0, 1, 0});
    }

    // A thread of its own, outside the pool: updated, then its component destroyed before a read.
    platform::GameObject* loose = platform::Templates::Build(Rope::TemplateKey);
    ASSERT_NE(loose, nullptr);
    auto* own = loose->GetComponent<Rope>();
    own->Initialize(piece, waiting, nullptr, nullptr, nullptr, controller->ropePlane, 0.8f, 0.5f, 20.f, 0.1f,
                    false);
    engine.RunFrames(2);
    const Vector3 ownTop = own->topWorld, ownBottom = own->bottomWorld;
    platform::SplineComputer* spline = own->spline.Get();
    platform::Object::DestroyImmediate(own);
    const std::vector<platform::SplinePoint> left = spline->GetPoints(platform::SplineSpace::World);
    ASSERT_EQ(left.size(), 5u);
    ExpectNear(left.front().position, ownTop);
    ExpectNear(left.back().position, ownBottom);
}

TEST_F(RopeTest, ReleasedThreadIsReusedFromThePoolAndStartsAfresh) {
    // The pool makes nothing ahead: the prewarm makes the threads and hands them back.
    EXPECT_EQ(pools->CountInactive(RuviRopeController::PoolKey), 0);
    engine.RunFrames(6);
    EXPECT_EQ(pools->CountInactive(RuviRopeController::PoolKey), 3);

    controller->SpawnRope(piece, waiting, RuviColor::None, false);
    Rope* first = Live(0);
    piece->dissolveDuration = 0.05f;
    piece->ForceDissolve(false);
    TickUntil([&] { return controller->ActiveRopeCount() == 0; });
    ASSERT_TRUE(first->retractFinished);

    RuviPart* next = MakePiece(piece->ropeBakeData);
    controller->SpawnRope(next, box, RuviColor::None, false);
    ASSERT_EQ(controller->ActiveRopeCount(), 1);
    Rope* again = Live(0);
    EXPECT_EQ(again, first);
    EXPECT_TRUE(again->gameObject().activeSelf());
    EXPECT_EQ(again->transform().parent(), pools->poolRootContainer.Get());
    EXPECT_EQ(again->ruviPart.Get(), next);
    EXPECT_TRUE(again->isSpawning);
    EXPECT_FALSE(again->isRetracting);
    EXPECT_FALSE(again->retractFinished);
    EXPECT_EQ(again->_splineMesh->GetChannel(0)->minScale, platform::Vector2(2.f, 2.f));
    ExpectNear(again->bottomWorld, again->spawnStartWorld);
}

TEST_F(RopeTest, ClearAllRopesEndsEveryThreadAndALevelStartForgetsTheFirstEnd) {
    // A piece without rings: its thread stays put until cleared.
    RuviPart* bare = MakePiece(nullptr);
    controller->SpawnRope(bare, box, RuviColor::None, false);
    controller->SpawnRope(piece, waiting, RuviColor::None, false);
    engine.RunFrames(30);
    EXPECT_EQ(controller->ActiveRopeCount(), 2);
    controller->ClearAllRopes();
    EXPECT_EQ(controller->ActiveRopeCount(), 0);
    ASSERT_EQ(ends.size(), 2u);
    for (const RopeEnd& e : ends) {
        EXPECT_EQ(e.kind, RuviRopeController::RopeEndKind::Cleared);
        EXPECT_FALSE(e.firstOfLevel);
    }
    EXPECT_EQ(ends[0].target, Slot::AreaType::Box);
    EXPECT_FALSE(controller->FirstRopeEnd().has_value());

    // Two threads fly up: only the first is the level's first end, until the next level starts.
    for (int i = 0; i < 2; ++i) {
        RuviPart* p = MakePiece(piece->ropeBakeData);
        controller->SpawnRope(p, box, RuviColor::None, false);
        p->dissolveDuration = 0.05f;
        p->ForceDissolve(false);
        TickUntil([&] { return controller->ActiveRopeCount() == 0; });
    }
    ASSERT_EQ(ends.size(), 4u);
    EXPECT_TRUE(ends[2].firstOfLevel);
    EXPECT_FALSE(ends[3].firstOfLevel);
    CommonHook::InvokeOnStartLevel();
    EXPECT_FALSE(controller->FirstRopeEnd().has_value());

    // Nothing to draw from or to: no thread.
    controller->SpawnRope(nullptr, box, RuviColor::None, false);
    EXPECT_EQ(controller->ActiveRopeCount(), 0);
}

}  // namespace
