/*
 * Drives transforms with position, rotation, scale, punch, shake and jump tweens, and compares
 * what the transforms read at chosen times with values worked out by hand. The fixture owns the
 * engine, so nothing moves until a test ticks it: a test makes its transforms, starts tweens on
 * them, steps the clock and then looks. Values in mid-flight are compared with a tolerance, while
 * most resting positions and scales are compared exactly, because a tween has to land on its end
 * and not merely near it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/tween/TransformTweens.h"

using namespace platform;

namespace {

class TransformTweensTest : public ::testing::Test {
  protected:
    Engine engine;
    // The position is set after the object has its parent, so it counts in the parent's space: a
    // child made at zero under a parent at x 10 stands at world x 10.
    Transform* Make(const char* name, Vector3 at = {0, 0, 0}, Transform* parent = nullptr) {
        Transform* t = &GameObject::Create(name, parent)->transform();
        t->SetLocalPosition(at);
        return t;
    }
    void Step(double seconds = 0.25) { engine.Tick(seconds); }
};

void ExpectVec(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A quaternion and its negation describe the same rotation, so the sign of the dot product is
// dropped. Both sides are normalized first, which makes 1 the result for equal rotations whatever
// their lengths.
void ExpectSameRotation(Quaternion actual, Quaternion expected) {
    EXPECT_NEAR(std::fabs(glm::dot(glm::normalize(actual), glm::normalize(expected))), 1.f, 1e-5f)
        << "angles " << EulerFromQuaternion(actual).x << ", " << EulerFromQuaternion(actual).y << ", "
        << EulerFromQuaternion(actual).z;
}

TEST_F(TransformTweensTest, WorldLocalAndSingleAxisMoves) {
    Transform* parent = Make("parent", {10, 0, 0});
    Transform* world = Make("world", {0, 0, 0}, parent);
    Transform* local = Make("local", {1, 2, 3});
    Transform* axis = Make("axis", {1, 2, 3});
    // The child starts at world x 10 through its parent, so halfway to 20 it reads 15 in the world
    // and 5 locally. A tween that mixed up the two spaces would fail one of the two checks.
    DOMove(world, Vector3(20, 0, 0), 1).SetEase(Ease::Linear);
    DOLocalMove(local, Vector3(5, 6, 7), 1).SetEase(Ease::Linear);
    DOLocalMoveY(axis, 10, 1).SetEase(Ease::Linear);
    Step(0.5);
    ExpectVec(world->position(), {15, 0, 0});
    ExpectVec(world->localPosition(), {5, 0, 0});
    ExpectVec(local->localPosition(), {3, 4, 5});
    ExpectVec(axis->localPosition(), {1, 6, 3});
    // The y tween has to leave x and z as it finds them at each write. Had it stored the whole
    // vector at its start, the second half would put x back to 1 and z back to 3.
    axis->SetLocalPosition({-4, 6, 9});  // someone else moves the other axes
    Step(0.5);
    ExpectVec(axis->localPosition(), {-4, 10, 9});
    ExpectVec(local->localPosition(), {5, 6, 7});
}

TEST_F(TransformTweensTest, RotateModes) {
    struct Case {
        const char* name;
        Vector3 start, angles;
        RotateMode mode;
        double at;
        Quaternion expected;
    };
    // Each expected value tells its mode from a likely mistake. Fast goes from 350 to 10 through
    // 0, a path of 20 degrees, where the long way round would be at 180 by half time.
    // FastBeyond360 keeps both turns, so a quarter of 720 is 180. The two add modes differ in the
    // order of the product: the added turn stands on the right for the local axis and on the left
    // for the world axis.
    const Case cases[] = {
        {"fast takes the short way",
         {0, 0, 350},
         {0, 0, 10},
         RotateMode::Fast,
         0.5,
         QuaternionFromEuler({0, 0, 0})},
        {"beyond 360 turns twice",
         {0, 0, 0},
         {0, 0, 720},
         RotateMode::FastBeyond360,
         0.25,
         QuaternionFromEuler({0, 0, 180})},
        {"local axis add",
         {90, 0, 0},
         {0, 270, 0},
         RotateMode::LocalAxisAdd,
         1,
         QuaternionFromEuler({90, 0, 0}) * QuaternionFromEuler({0, 270, 0})},
        {"world axis add",
         {90, 0, 0},
         {0, 270, 0},
         RotateMode::WorldAxisAdd,
         1,
         QuaternionFromEuler({0, 270, 0}) * QuaternionFromEuler({90, 0, 0})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Transform* t = Make(c.name);
        t->SetLocalEulerAngles(c.start);
        DOLocalRotate(t, c.angles, 1, c.mode).SetEase(Ease::Linear);
        Step(c.at);
        ExpectSameRotation(t->localRotation(), c.expected);
        // Carries the tween past its one second, so that it is over before the next case begins.
        Step(1);
    }
    Transform* q = Make("quaternion");
    DOLocalRotateQuaternion(q, QuaternionFromEuler({0, 0, 90}), 1).SetEase(Ease::Linear);
    Step(0.5);
    ExpectSameRotation(q->localRotation(), QuaternionFromEuler({0, 0, 45}));
}

TEST_F(TransformTweensTest, ScaleFormsAndAnInfiniteSpinAddsFullTurns) {
    Transform* t = Make("t");
    DOScale(t, 2.f, 1).SetEase(Ease::Linear);
    Transform* x = Make("x");
    DOScaleX(x, 3, 1).SetEase(Ease::Linear);
    Transform* spinner = Make("spinner");
    // Each loop adds another -360 to where the last one ended, so the angle runs on without a
    // jump. After 0.5 s it is -180, the same rotation as 180; after 2.75 s it is -990, which three
    // full turns bring to 90.
    DOLocalRotate(spinner, Vector3(0, 0, -360), 1, RotateMode::FastBeyond360)
        .SetRelative()
        .SetLoops(-1, LoopType::Incremental)
        .SetEase(Ease::Linear);
    Step(0.5);
    ExpectVec(t->localScale(), {1.5f, 1.5f, 1.5f});
    ExpectVec(x->localScale(), {2, 1, 1});
    ExpectSameRotation(spinner->localRotation(), QuaternionFromEuler({0, 0, 180}));
    Step(2.25);
    ExpectSameRotation(spinner->localRotation(), QuaternionFromEuler({0, 0, 90}));  // -990 degrees
}

TEST_F(TransformTweensTest, PunchesStayWithinTheirStrengthAndReturnExactlyToRest) {
    Transform* scaled = Make("scaled");
    scaled->SetLocalScale({2, 2, 2});
    Transform* oneSided = Make("oneSided", {5, 0, 0});
    Transform* turned = Make("turned");
    turned->SetLocalEulerAngles({0, 30, 0});
    Quaternion rest = turned->localRotation();
    Tweener punch = DOPunchScale(scaled, Vector3(0.2f), 0.5f, 10, 1);
    DOPunchPosition(oneSided, Vector3(1, 0, 0), 0.5f, 10, 0);
    DOPunchRotation(turned, Vector3(0, 0, 60), 0.5f, 10, 1).SetEase(Ease::Linear);
    float widest = 0, lowest = 0;
    bool below = false;
    // The frame limit keeps a punch that never ends from hanging the test; the check after the
    // loop then reports it. The extremes are gathered on every frame because the peaks fall at
    // times the test doesn't work out.
    for (int frame = 0; frame < 120 && punch.IsActive(); ++frame) {
        engine.Tick();
        float offset = scaled->localScale().x - 2;
        widest = std::fmax(widest, std::fabs(offset));
        // The margin of 0.01 keeps a rounding error from passing as a real swing below rest.
        below = below || offset < -0.01f;
        lowest = std::fmin(lowest, oneSided->localPosition().x - 5);
    }
    EXPECT_FALSE(punch.IsActive());
    EXPECT_LE(widest, 0.2f + 1e-5f);
    // The lower bound catches a punch that hardly moves, which the upper bound alone would let
    // through.
    EXPECT_GT(widest, 0.15f);
    EXPECT_TRUE(below) << "elasticity 1 swings past the rest scale";
    EXPECT_GE(lowest, -1e-5f) << "elasticity 0 never swings past the start";
    EXPECT_EQ(scaled->localScale(), Vector3(2, 2, 2));
    EXPECT_EQ(oneSided->localPosition(), Vector3(5, 0, 0));
    ExpectSameRotation(turned->localRotation(), rest);
}

TEST_F(TransformTweensTest, ShakesAreBoundedRepeatableFromASeedAndReturnToRest) {
    // Seeds the shared random state just before the shake is made, and plays that shake to its end
    // before returning. Two runs therefore draw the same numbers, which they could not if the
    // shakes overlapped.
    auto run = [&](Transform* t) {
        std::vector<Vector3> path;
        Random::InitState(42);
        Tweener shake = DOShakePosition(t, 0.5f, Vector3(1, 2, 0), 10, 90);
        for (int frame = 0; frame < 120 && shake.IsActive(); ++frame) {
            engine.Tick();
            path.push_back(t->localPosition());
        }
        return path;
    };
    Transform* first = Make("first", {3, 3, 3});
    Transform* second = Make("second", {3, 3, 3});
    auto a = run(first);
    auto b = run(second);
    ASSERT_FALSE(a.empty());
    // A path shorter than the frame limit proves that the loop stopped because the shake ended.
    EXPECT_LT(a.size(), 120u) << "the shake ended";
    EXPECT_EQ(a, b) << "the same seed, the same shake";
    float widestX = 0, widestY = 0;
    for (Vector3 p : a) {
        widestX = std::fmax(widestX, std::fabs(p.x - 3));
        widestY = std::fmax(widestY, std::fabs(p.y - 3));
        EXPECT_EQ(p.z, 3) << "no strength along z";
    }
    EXPECT_LE(widestX, 1 + 1e-5f);
    EXPECT_LE(widestY, 2 + 1e-5f);
    EXPECT_GT(widestX + widestY, 0.5f);
    EXPECT_EQ(first->localPosition(), Vector3(3, 3, 3));

    Transform* turned = Make("turned");
    turned->SetLocalEulerAngles({10, 20, 30});
    Quaternion rest = turned->localRotation();
    Tweener shakeRotation = DOShakeRotation(turned, 0.3f, 45);
    Step(0.1);
    // The dot product is the cosine of half the angle between the rotations, so this bound asks
    // for a turn of roughly half a degree or more.
    EXPECT_LT(std::fabs(glm::dot(turned->localRotation(), rest)), 0.99999f) << "it moved";
    Step(1);
    EXPECT_FALSE(shakeRotation.IsActive());
    ExpectSameRotation(turned->localRotation(), rest);
}

TEST_F(TransformTweensTest, JumpsArcAndLand) {
    Transform* t = Make("t");
    // The arc is a parabola on top of the straight move: a quarter of the way along, a height of 2
    // gives 4 * 2 * 0.25 * 0.75 = 1.5, and half way it gives the full 2.
    Sequence jump = DOJump(t, Vector3(10, 0, 0), 2, 1, 1).SetEase(Ease::Linear);
    Transform* twice = Make("twice");
    DOLocalJump(twice, Vector3(0, 0, 4), 1, 2, 1).SetEase(Ease::Linear);
    Step();
    ExpectVec(t->position(), {2.5f, 1.5f, 0});
    ExpectVec(twice->localPosition(), {0, 1, 1});  // the top of the first of two jumps
    Step();
    ExpectVec(t->position(), {5, 2, 0});
    Step(0.5);
    EXPECT_EQ(t->position(), Vector3(10, 0, 0));
    EXPECT_EQ(twice->localPosition(), Vector3(0, 0, 4));
    EXPECT_FALSE(jump.IsActive());
}

TEST_F(TransformTweensTest, TheTransformIsTheTargetAndAMissingOneIsLogged) {
    Transform* t = Make("t");
    // Neither tween is given a target by hand, yet both are found through the transform. The third
    // belongs to another transform and shows that completing by target reaches no further.
    DOLocalMoveX(t, 10, 1);
    DOScale(t, 3.f, 1);
    Tweener other = DOScale(Make("other"), 3.f, 1);
    EXPECT_TRUE(Tweens::IsTweening(t));
    EXPECT_EQ(DOComplete(t), 2);
    EXPECT_EQ(t->localPosition().x, 10);
    EXPECT_EQ(t->localScale(), Vector3(3, 3, 3));
    EXPECT_EQ(DOKill(t), 0) << "completed tweens are gone";
    EXPECT_TRUE(other.IsActive());

    ScopedLogCapture capture;
    Tweener none = DOMove(nullptr, Vector3(1, 1, 1), 1);
    EXPECT_FALSE(none);
    EXPECT_TRUE(capture->Contains(LogType::Error, "DOMove: no transform"));
    EXPECT_FALSE(DOJump(nullptr, Vector3(1), 1, 1, 1));
}

}  // namespace
