/*
 * Tests how a finger drag turns the level model, from touch input to rotation, together with two
 * helpers that run without an engine. The fixture feeds simulated touches frame by frame;
 * ModelDragRotate moves a target rotation from them, and the model follows that target once
 * EnableAutoRotate allows it. The later tests call ModelDragDeltaSmoother and ScreenMeshAnchor
 * directly with plain numbers and hit functions.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gameplay/GameConfig.h"
#include "gameplay/level/GameManager.h"
#include "gameplay/model/GameplayInput.h"
#include "gameplay/model/ModelDragDeltaSmoother.h"
#include "gameplay/model/ModelDragRotate.h"
#include "gameplay/model/ScreenMeshAnchor.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/input/Input.h"
#include "platform/input/TouchGestures.h"
#include "platform/render/Camera.h"

namespace {

using platform::Quaternion;
using platform::Vector2;
using platform::Vector3;

// Takes degrees and an axis of any non-zero length, since the axis is normalised here; {1, 1, 0}
// is a valid argument.
Quaternion Turn(float degrees, Vector3 axis) {
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

// Degrees between two rotations.
float DegreesBetween(const Quaternion& a, const Quaternion& b) {
    // The absolute value treats a quaternion and its negative as the same rotation. The cap at 1
    // keeps a rounding error from pushing acos outside its domain and returning NaN, which would
    // fail every comparison.
    const float dot = std::min(1.f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
    return glm::degrees(2.f * std::acos(dot));
}

// A level manager that takes input, the level scene's camera and gesture hub, and a level root
// with the drag rotation.
class ModelDragRotateTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine.reset();  // a case of a table starts again from an empty scene
        // Touch state is reached through static calls and is not part of the engine object, so it
        // is cleared separately, before the new engine's first frame.
        platform::Input::Reset();
        engine = std::make_unique<platform::Engine>();
        engine->Tick();
        manager = platform::GameObject::Create("GameManager")->AddComponent<GameManager>();
        rig = GameplayInput::Build();
        MakeRoot();
    }
    void TearDown() override {
        platform::TouchGestures::SetGuiHitTest({});
        platform::Input::Reset();
    }
    void MakeRoot() {
        auto* root = platform::GameObject::Create("Level");
        // The root starts tilted, so a turn applied on the wrong side of the product gives a
        // different result and is caught.
        root->transform().SetRotation(start);
        rotate = root->AddComponent<ModelDragRotate>();
    }
    platform::Transform& Root() { return rotate->transform(); }

    // A finger goes down at p, moves by each step (one a frame), and lifts when asked.
    void Drag(const std::vector<Vector2>& steps, bool lift = true, int finger = 0) {
        Vector2 p{100, 100};
        platform::Input::TouchDown(finger, p);
        // A frame runs with the finger still, so the touch is seen at its starting point before it
        // moves. Each later step then arrives as the movement of a single frame.
        engine->RunFrames(1);
        for (Vector2 step : steps) {
            p += step;
            platform::Input::TouchMove(finger, p);
            engine->RunFrames(1);
        }
        // With lift false the finger stays down after the call, so the caller can test a drag in
        // progress and must lift it itself.
        if (lift) {
            platform::Input::TouchUp(finger);
            engine->RunFrames(1);
        }
    }

    std::unique_ptr<platform::Engine> engine;
    GameManager* manager = nullptr;
    GameplayInput::Rig rig;
    ModelDragRotate* rotate = nullptr;
    const Quaternion start = Turn(20.f, {1, 1, 0});
};

TEST_F(ModelDragRotateTest, DragsTurnTheTargetByThePixelsAboutTheCamerasAxes) {
    struct Case {
        const char* name;
        std::vector<Vector2> steps;
        std::function<Quaternion(const Quaternion&)> expected;
        // Rows that leave this out use the identity rotation, a camera looking along +z with the
        // world's own axes.
        Quaternion cameraRotation = Quaternion(1, 0, 0, 0);
    };
    const Vector3 up{0, 1, 0}, right{1, 0, 0};
    const std::vector<Case> cases{
        {"100 px to the right turn 36 degrees about up, leftwards",
         {{100, 0}},
         [&](const Quaternion& s) { return Turn(-36.f, up) * s; }},
        {"100 px up turn 36 degrees about right",
         {{0, 100}},
         [&](const Quaternion& s) { return Turn(36.f, right) * s; }},
        {"one diagonal step is yaw times pitch times the target",
         {{100, 50}},
         [&](const Quaternion& s) { return Turn(-36.f, up) * Turn(18.f, right) * s; }},
        {"later steps turn in world space after the earlier ones",
         {{0, 50}, {50, 0}},
         [&](const Quaternion& s) { return Turn(-18.f, up) * (Turn(18.f, right) * s); }},
        {"the camera's axes, not the world's",
         {{100, 0}},
         [&](const Quaternion& s) { return Turn(-36.f, {1, 0, 0}) * s; },
         Turn(-90.f, {0, 0, 1})},  // rolled: its up is the world's +x
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        // Rebuilding the scene for each row puts the target back at start, the base that every
        // expected rotation multiplies. The fixture's own SetUp has already run, so the first row
        // rebuilds too.
        SetUp();
        rig.camera->transform().SetRotation(c.cameraRotation);
        rotate->mainCamera = rig.camera;
        Drag(c.steps);
        // The target is compared, not the model, which does not follow it before EnableAutoRotate.
        // The scale is 0.36 degrees a pixel: 100 px give 36 and 50 px give 18.
        EXPECT_LT(DegreesBetween(rotate->TargetRotation(), c.expected(start)), 0.05f);
    }
    // The order of the products matters: pitch first would be another rotation.
    EXPECT_GT(DegreesBetween(Turn(-36.f, up) * Turn(18.f, right), Turn(18.f, right) * Turn(-36.f, up)), 1.f);
}

TEST_F(ModelDragRotateTest, TheModelStandsStillUntilAllowedAndThenDropsTheDragsMadeMeanwhile) {
    Drag({{100, 0}, {0, 80}});
    EXPECT_GT(DegreesBetween(rotate->TargetRotation(), start), 30.f) << "the drag moved the target";
    EXPECT_LT(DegreesBetween(Root().rotation(), start), 1e-3f) << "but not the model";

    // Allowing rotation resets the target to the model's present rotation. Without that the model
    // would swing through the whole turn that was stored while it stood still.
    rotate->EnableAutoRotate(true);
    EXPECT_LT(DegreesBetween(rotate->TargetRotation(), start), 1e-3f);
    engine->RunFrames(30);
    EXPECT_LT(DegreesBetween(Root().rotation(), start), 1e-3f) << "no jump once allowed";

    // Allowed, a drag turns the model towards the target and reaches it.
    Drag({{100, 0}});
    // 60 frames are one second: time for the model to reach its target, yet short of the 3 s after
    // which the idle spin would move it on.
    engine->RunFrames(60);
    EXPECT_LT(DegreesBetween(Root().rotation(), Turn(-36.f, {0, 1, 0}) * start), 0.1f);
}

TEST_F(ModelDragRotateTest, AnIdleModelSpinsAboutWorldUpAfterThreeSecondsUntilAFingerComes) {
    rotate->EnableAutoRotate(true);
    engine->RunFrames(170);  // 2.83 s without touch
    EXPECT_FALSE(rotate->AutoRotating());
    EXPECT_LT(DegreesBetween(Root().rotation(), start), 1e-3f);

    // 170 + 12 = 182 frames, or 3.03 s, just past the idle limit.
    engine->RunFrames(12);  // past 3 s
    ASSERT_TRUE(rotate->AutoRotating());
    // The spin has already run for a frame or so here, so its speed is measured as a difference:
    // 60 frames at 10 degrees a second add 10 degrees.
    const float spunBefore = rotate->AutoAngle();
    engine->RunFrames(60);  // one more second at 10 degrees a second
    EXPECT_NEAR(rotate->AutoAngle() - spunBefore, 10.f, 0.01f);
    // The spin multiplies from the left, which turns the tilted model about the world's up and not
    // about its own.
    EXPECT_LT(DegreesBetween(rotate->TargetRotation(), Turn(rotate->AutoAngle(), {0, 1, 0}) * start), 0.01f);

    // A finger down anywhere stops the spin at once and starts the idle time again.
    platform::Input::TouchDown(0, {20, 20});
    engine->RunFrames(1);
    EXPECT_FALSE(rotate->AutoRotating());
    EXPECT_EQ(rotate->IdleTimer(), 0.f);
    const Quaternion held = rotate->TargetRotation();
    // 240 frames are 4 s, longer than the idle limit, so this shows that the idle time does not
    // build up while a finger is down.
    engine->RunFrames(240);
    EXPECT_FALSE(rotate->AutoRotating()) << "a held finger keeps the model still";
    EXPECT_LT(DegreesBetween(rotate->TargetRotation(), held), 1e-3f);
}

TEST_F(ModelDragRotateTest, NoDragWhileTheLevelIsShutOrASecondFingerIsDown) {
    rotate->EnableAutoRotate(true);
    manager->isGameOver = true;
    Drag({{100, 0}});
    EXPECT_FALSE(rotate->IsDragging());
    EXPECT_LT(DegreesBetween(rotate->TargetRotation(), start), 1e-3f);

    manager->isGameOver = false;
    // The second finger is down before the first one starts to move, so the whole drag is made
    // with two fingers on the screen.
    platform::Input::TouchDown(1, {900, 900});
    engine->RunFrames(1);
    Drag({{100, 0}}, true, 0);
    EXPECT_LT(DegreesBetween(rotate->TargetRotation(), start), 1e-3f) << "two fingers pinch, they do not turn";

    // A drag the level shuts in the middle ends, and its finger's lift still ends it for good.
    platform::Input::TouchUp(1);
    Drag({{10, 0}}, false);
    ASSERT_TRUE(rotate->IsDragging());
    manager->isGameOver = true;
    // The level shuts and the finger lifts in the same frame. The lift must still be handled while
    // input is shut, or the drag would come back to life when the level opens again.
    platform::Input::TouchUp(0);
    engine->RunFrames(1);
    manager->isGameOver = false;
    EXPECT_FALSE(rotate->IsDragging());
    EXPECT_EQ(rotate->DraggingFingerIndex(), -1);
}

// ---------------------------------------------------------------- drag smoothing

TEST(ModelDragDeltaSmootherTest, ShapingDampsFastFlicksAndPassesSlowDrags) {
    struct Case {
        const char* name;
        Vector2 delta;
        float dt;
        float fastSpeed;
        float expectedGain;
    };
    const float dt = 1.f / 60.f;
    const std::vector<Case> cases{
        {"a slow drag passes at the slow gain", {0.3f, 0.f}, dt, 1800.f, 1.f - 0.65f * (18.f / 1800.f)},
        {"a flick at the fast speed takes the fast gain", {30.f, 0.f}, dt, 1800.f, 0.35f},
        {"faster than that is no worse", {0.f, -300.f}, dt, 1800.f, 0.35f},
        {"half way between", {0.f, 15.f}, dt, 1800.f, 1.f - 0.65f * 0.5f},
        {"no frame time counts as slow", {30.f, 0.f}, 0.f, 1800.f, 1.f},
        {"no fast speed counts as slow", {30.f, 0.f}, dt, 0.f, 1.f},
        {"a tiny delta is nothing", {1e-6f, 0.f}, dt, 1800.f, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The speed is the delta's length over dt, and the gain runs from 1 down to 0.35 as it
        // nears fastSpeed. 15 px in 1/60 s is 900 px/s, half of 1800, so the gain is 1 - 0.65 *
        // 0.5 = 0.675 and 10.125 px remain.
        const Vector2 shaped = ModelDragDeltaSmoother::ShapeInputDelta(c.delta, c.dt, 1.f, 0.35f, c.fastSpeed);
        EXPECT_NEAR(shaped.x, c.delta.x * c.expectedGain, 1e-4f);
        EXPECT_NEAR(shaped.y, c.delta.y * c.expectedGain, 1e-4f);
    }
    // A gain that would fall below zero stops at zero: never a reversed drag.
    EXPECT_EQ(ModelDragDeltaSmoother::ShapeInputDelta({30.f, 0.f}, dt, 0.2f, -1.f, 1800.f), Vector2(0, 0));
}

TEST(ModelDragDeltaSmootherTest, ARunOfStepsAddsUpToTheTargetAndEndsAtRest) {
    GameConfig config;  // the shipped spring
    ModelDragDeltaSmoothingState state;
    EXPECT_FALSE(state.IsActive());
    state.AddTargetDelta({30.f, -12.f});
    // Deltas accumulate before any step is taken: 30 - 5 = 25 across and -12 + 2 = -10 up, the
    // totals that the steps must add up to.
    state.AddTargetDelta({-5.f, 2.f});
    ASSERT_TRUE(state.IsActive());
    EXPECT_EQ(ModelDragDeltaSmoother::Step(state, config, 0.f), Vector2(0, 0)) << "no time, no step";

    Vector2 sum{0, 0};
    int steps = 0;
    // Step returns the movement for one frame, not the position, so the results are summed. The
    // limit of 600 steps, 10 s at 60 a second, ends the loop if the spring never settles.
    for (; state.IsActive() && steps < 600; ++steps) sum += ModelDragDeltaSmoother::Step(state, config, 1.f / 60.f);
    ASSERT_FALSE(state.IsActive()) << "the spring settles";
    EXPECT_GT(steps, 5) << "and takes its time";
    EXPECT_NEAR(sum.x, 25.f, 1e-3f);
    EXPECT_NEAR(sum.y, -10.f, 1e-3f);
    // Settling clears the offsets and the velocity, so the next drag starts from zero with nothing
    // left over from this one.
    EXPECT_EQ(state.TargetOffset, Vector2(0, 0));
    EXPECT_EQ(state.CurrentOffset, Vector2(0, 0));
    EXPECT_EQ(state.Velocity, Vector2(0, 0));
}

// ---------------------------------------------------------------- point on the model

TEST(ScreenMeshAnchorTest, FindsTheCentreOrTheMiddleOfTheNearestRunOfHits) {
    const Vector2 centre{0, 0};
    // Starts at a value that no case expects, so a result left unwritten would be noticed.
    Vector2 result{-1, -1};
    // Stands in for the model: returns a hit test that is true inside a circle. Both values are
    // captured by copy, so the test stays valid after this lambda returns.
    auto disc = [](Vector2 at, float radius) {
        return [at, radius](Vector2 p) { return glm::length(p - at) <= radius; };
    };

    EXPECT_TRUE(ScreenMeshAnchor::TryFindPointOnMesh(centre, 48.f, disc({0, 0}, 5), result));
    EXPECT_EQ(result, centre) << "a centre on the model is the answer";

    // A disc to the right: the first ring to reach it is at 40 px, its run ends at 60 px.
    EXPECT_TRUE(ScreenMeshAnchor::TryFindPointOnMesh(centre, 48.f, disc({50, 0}, 10), result));
    // The hits run from 40 px to 60 px, and their middle is (40 + 60) / 2 = 50. The run is
    // followed past the 48 px search radius; stopping there would give a point nearer the edge.
    EXPECT_NEAR(result.x, 50.f, 1e-3f);
    EXPECT_NEAR(result.y, 0.f, 1e-3f);

    // Beyond the outer ring, or no radius to search: nothing, and the result stays the centre.
    EXPECT_FALSE(ScreenMeshAnchor::TryFindPointOnMesh(centre, 48.f, disc({80, 0}, 10), result));
    // This disc spans 70 px to 90 px, so no ring within 48 px touches it. On failure the result is
    // set to the centre, replacing the point found before.
    EXPECT_EQ(result, centre);
    EXPECT_FALSE(ScreenMeshAnchor::TryFindPointOnMesh(centre, 0.f, disc({50, 0}, 10), result));
    EXPECT_EQ(result, centre);
}

}  // namespace
