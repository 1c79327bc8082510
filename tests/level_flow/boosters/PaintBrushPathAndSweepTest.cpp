/*
 * Checks the geometry of moving along a polyline, then the component that sweeps a brush along
 * such a path on screen. The first half feeds the static path functions tables of small polylines
 * whose answers can be worked out by hand, empty and zero-length ones included. The second half
 * builds a camera, a container and an inactive sweep object in an engine owned by the fixture,
 * starts the sweep as a routine and advances simulated time while a tick callback records
 * progress. Order matters there: a scene model is handed over before the brush appears, and the
 * routine is started before frames run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <glm/geometric.hpp>
#include <optional>
#include <string>
#include <vector>

#include "gameplay/model/RuviColorManager.h"
#include "level_flow/boosters/PaintBrushPath.h"
#include "level_flow/boosters/PaintBrushSweep.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/anim/TrailRenderer.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SystemInfo.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "ui_kit/audio/SettingManager.h"

using namespace platform;
using Points = PaintBrushPath::Points;

namespace {

// Absolute tolerance for both coordinates and path fractions, which here stay within a few units
// of zero.
constexpr float kEps = 1e-5f;

// (0,0) → (1,0) → (1,3): length 4, a corner a quarter of the way along.
const Points kL{{0, 0}, {1, 0}, {1, 3}};
// A U of three sides of 2: the point (1, 1) is 1 away from each side.
const Points kU{{0, 0}, {2, 0}, {2, 2}, {0, 2}};
// A zero-length first segment.
const Points kStutter{{0, 0}, {0, 0}, {2, 0}};

// A failure is reported at these lines and not at the caller, so the table loop below names its
// case with SCOPED_TRACE.
void ExpectNear(Vector2 actual, Vector2 expected) {
    EXPECT_NEAR(actual.x, expected.x, kEps);
    EXPECT_NEAR(actual.y, expected.y, kEps);
}

}  // namespace

TEST(PaintBrushPathTest, EvaluateAndDirectionWalkTheArcLength) {
    struct Case {
        const char* name;
        Points points;
        float t;
        Vector2 position;
        Vector2 direction;
    };
    // Progress counts distance, not point index: on kL, t = 0.625 is 2.5 of 4 units, which is 1.5
    // units up the second side. A path without length has no direction of its own and answers (1,
    // 0); one without points also answers the origin.
    const std::vector<Case> cases = {
        {"no points", {}, 0.5f, {0, 0}, {1, 0}},
        {"one point", {{2, 3}}, 0.5f, {2, 3}, {1, 0}},
        {"start", kL, 0.f, {0, 0}, {1, 0}},
        {"inside the first segment", kL, 0.125f, {0.5f, 0}, {1, 0}},
        {"the corner belongs to the first segment", kL, 0.25f, {1, 0}, {1, 0}},
        {"inside the second segment", kL, 0.625f, {1, 1.5f}, {0, 1}},
        {"end", kL, 1.f, {1, 3}, {0, 1}},
        {"clamped below", kL, -2.f, {0, 0}, {1, 0}},
        {"clamped above", kL, 7.f, {1, 3}, {0, 1}},
        {"zero-length segment at the start", kStutter, 0.f, {0, 0}, {1, 0}},
        {"past a zero-length segment", kStutter, 0.5f, {1, 0}, {1, 0}},
        {"all points equal", {{4, 4}, {4, 4}}, 0.5f, {4, 4}, {1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectNear(PaintBrushPath::Evaluate(c.points, c.t), c.position);
        ExpectNear(PaintBrushPath::Direction(c.points, c.t), c.direction);
    }
    EXPECT_FLOAT_EQ(PaintBrushPath::Length(kL), 4.f);
    EXPECT_FLOAT_EQ(PaintBrushPath::Length(kU), 6.f);
    EXPECT_FLOAT_EQ(PaintBrushPath::Length({{1, 1}}), 0.f);
}

TEST(PaintBrushPathTest, TryGetSegmentFindsTheSegmentAndItsFraction) {
    struct Case {
        const char* name;
        Points points;
        float time;
        bool found;
        int segment;
        float fraction;
    };
    // The fraction is relative to the segment found: time 0.5 on kL is distance 2, and after the
    // first side of 1 there is 1 of 3 left to cover, hence 1/3. A corner is reported as the end of
    // the earlier segment, not as the start of the next.
    const std::vector<Case> cases = {
        {"no points", {}, 0.5f, false, 0, 0},
        {"one point", {{1, 1}}, 0.5f, false, 0, 0},
        {"zero length", {{1, 1}, {1, 1}, {1, 1}}, 0.5f, false, 0, 0},
        {"start", kL, 0.f, true, 0, 0},
        {"middle of the first", kL, 0.125f, true, 0, 0.5f},
        {"the corner ends the first", kL, 0.25f, true, 0, 1},
        {"a third into the second", kL, 0.5f, true, 1, 1.f / 3},
        {"end", kL, 1.f, true, 1, 1},
        {"clamped above", kL, 3.f, true, 1, 1},
        {"clamped below", kL, -1.f, true, 0, 0},
        {"a zero-length segment counts as done", kStutter, 0.f, true, 0, 1},
        {"past it", kStutter, 0.75f, true, 1, 0.75f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from -1 proves that both outputs are written even when no segment is found,
        // where they become 0.
        int segment = -1;
        float fraction = -1;
        EXPECT_EQ(PaintBrushPath::TryGetSegment(c.points, c.time, segment, fraction), c.found);
        EXPECT_EQ(segment, c.segment);
        EXPECT_NEAR(fraction, c.fraction, kEps);
    }
}

TEST(PaintBrushPathTest, EasedTEasesInsideEachSegment) {
    const auto square = [](float x) { return x * x; };
    // Leaves the 0 to 1 range on purpose: unclamped, half-way along the first side would land at
    // distance 2, beyond the corner at 1.
    const auto overshoot = [](float) { return 2.f; };
    struct Case {
        const char* name;
        Points points;
        float time;
        std::function<float(float)> ease;
        float expected;
    };
    // The ease bends progress within one segment and leaves its ends in place. For the second
    // segment, 0.625 is distance 2.5, half of the side of 3; squared that is a quarter, so the
    // result is (1 + 0.75) / 4 = 0.4375. Without a segment to ease in, the time comes back
    // unchanged.
    const std::vector<Case> cases = {
        {"no ease", kL, 0.3f, nullptr, 0.3f},
        {"no ease, clamped", kL, 1.4f, nullptr, 1.f},
        {"no segment", {{1, 1}}, 0.3f, square, 0.3f},
        {"first segment", kL, 0.125f, square, 0.25f / 4},             // (0 + 1 × 0.25) / 4
        {"second segment", kL, 0.625f, square, (1 + 3 * 0.25f) / 4},  // half-way into it
        {"corners are kept", kL, 0.25f, square, 0.25f},
        {"the ease is clamped", kL, 0.125f, overshoot, 0.25f},
        {"end", kL, 1.f, square, 1.f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(PaintBrushPath::EasedT(c.points, c.time, c.ease), c.expected, kEps);
    }
}

TEST(PaintBrushPathTest, ClosestTTiesGoToTheEarlierSegment) {
    struct Case {
        const char* name;
        Points points;
        Vector2 point;
        float expected;
    };
    // The point is projected onto the path and the answer is the arc-length fraction there: (2, 2)
    // meets kL at (1, 2), distance 3 of 4. The point (1, 1.000004) is 0.999996 from the last side
    // of kU and 1.000004 from the first, yet the first still wins, so rounding noise cannot make
    // the result jump to a later segment.
    const std::vector<Case> cases = {
        {"no points", {}, {1, 1}, 0},
        {"one point", {{1, 1}}, {1, 1}, 0},
        {"zero length", {{1, 1}, {1, 1}}, {0, 0}, 0},
        {"beside the first segment", kL, {0.5f, -1}, 0.125f},
        {"beside the second segment", kL, {2, 2}, 0.75f},
        {"before the start", kL, {-5, 0}, 0},
        {"beyond the end", kL, {1, 9}, 1},
        {"equally near three sides", kU, {1, 1}, 1.f / 6},
        {"nearer by less than the tie margin", kU, {1, 1.000004f}, 1.f / 6},
        {"clearly nearer the last side", kU, {1, 1.5f}, 5.f / 6},
        {"a zero-length segment never wins by its start", kStutter, {1, 1}, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(PaintBrushPath::ClosestT(c.points, c.point), c.expected, kEps);
    }
}

// ---- the sweep ----

namespace {

// The state lengths feed later expectations: Born gives the 0.5 s that Appear returns, and Die
// gives the 0.3 s that is stretched when the brush leaves. Without states only Idle remains, which
// exercises the warnings for missing ones.
std::shared_ptr<const RuntimeAnimatorController> BrushController(bool withStates) {
    AnimatorControllerDescription d;
    d.name = "Brush";
    AnimatorControllerDescription::Layer layer;
    layer.states.push_back(AnimatorControllerDescription::State::WithLength("Idle", 1.f, true));
    if (withStates) {
        layer.states.push_back(
            AnimatorControllerDescription::State::WithLength("Booster_PaintBrush_Born", 0.5f));
        layer.states.push_back(
            AnimatorControllerDescription::State::WithLength("Booster_PaintBrush_Down", 1.f));
        layer.states.push_back(
            AnimatorControllerDescription::State::WithLength("Booster_PaintBrush_Up", 1.f));
        layer.states.push_back(
            AnimatorControllerDescription::State::WithLength("Booster_PaintBrush_Die", 0.3f));
    }
    d.layers.push_back(layer);
    return RuntimeAnimatorController::Create(d);
}

class PaintBrushSweepTest : public ::testing::Test {
  protected:
    void SetUp() override {
        GameObject* eyeObject = GameObject::Create("UICamera");
        // The camera sits at z = -10 and looks along +z, so the depth checks can be done by hand
        // against z = 0.
        eyeObject->transform().SetPosition({0, 0, -10});
        camera = eyeObject->AddComponent<Camera>();
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(8);
        parent = GameObject::Create("AnimBoosterContainer");
        sweepObject = GameObject::Create("PaintBrushSweep", &parent->transform());
        // A layer other than the default, so the tests can tell that model parts take it over from
        // the sweep object.
        sweepObject->SetLayer(5);
        sweep = sweepObject->AddComponent<PaintBrushSweep>();
        // Starts hidden, so an active object later proves that the sweep itself showed it.
        sweepObject->SetActive(false);
        sound = GameObject::Create("Audio")->AddComponent<SettingManager>();
    }

    // A scene model: a head renderer (second slot), a trail, a paint splat and another particle
    // system, and an animator with the brush's states.
    GameObject* SceneModel(bool withStates = true) {
        GameObject* model = GameObject::Create("PaintBrush");
        // The offset and the inactive state set below are both deliberate: one has to survive the
        // handover to the sweep, the other has to be undone by it.
        model->transform().SetLocalPosition({0, 0.5f, 0});
        GameObject* head = GameObject::Create("Head", &model->transform());
        head->AddComponent<MeshRenderer>()->SetSharedMaterials(
            {Material::Create(Shader::Find("Standard"), "Paintbrush_Wood"), headMaterial});
        trail = GameObject::Create("Trail", &model->transform())->AddComponent<TrailRenderer>();
        Gradient gradient;
        // White throughout, with alpha fading from 1 to 0, so that a change of colour can be
        // checked apart from the alpha keys.
        gradient.SetKeys({{Color::white(), 0}, {Color::white(), 1}}, {{1, 0}, {0, 1}});
        trail->SetColorGradient(gradient);
        // Two particle systems alike except for their names; the painting test expects this one to
        // change colour and the dust to stay white.
        splat = GameObject::Create("PaintSplat_Drops", &model->transform())->AddComponent<ParticleSystem>();
        dust = GameObject::Create("Dust", &model->transform())->AddComponent<ParticleSystem>();
        brushAnimator = model->AddComponent<Animator>();
        brushAnimator->SetRuntimeAnimatorController(BrushController(withStates));
        model->SetActive(false);
        return model;
    }

    Color CrimsonPaint() {
        Material* crimson = RuviColorManager::Instance()->GetRuviMaterial(RuviColor::Crimson);
        Color c = crimson->GetColor("_Color");
        // Paint is compared as opaque, whatever alpha the material's colour carries.
        c.a = 1;
        return c;
    }

    int StrokeSounds() const {
        int n = 0;
        // The comparison adds 1 for a match and 0 otherwise.
        for (EnumAudio a : sound->PlayedSounds()) n += a == EnumAudio::booster_paint_brush;
        return n;
    }

    // Declared first because members are initialised in declaration order: the engine has to exist
    // when the initialiser of headMaterial creates its material. It is also destroyed after the
    // other members.
    std::optional<Engine> engine{std::in_place};
    Camera* camera = nullptr;
    GameObject* parent = nullptr;
    GameObject* sweepObject = nullptr;
    PaintBrushSweep* sweep = nullptr;
    SettingManager* sound = nullptr;
    Material* headMaterial = Material::Create(Shader::Find("Standard"), "Paintbrush_Head");
    TrailRenderer* trail = nullptr;
    ParticleSystem* splat = nullptr;
    ParticleSystem* dust = nullptr;
    Animator* brushAnimator = nullptr;
};

// Hosts a sweep routine the way the booster manager does: nested in a routine of its own.
class SweepHost : public Behaviour {
  public:
    // One entry per callback. The state name is read during the callback itself, so it shows which
    // state was posed for that very position.
    struct Tick {
        float t;
        Vector2 position;
        std::string state;
    };
    Ref<PaintBrushSweep> sweep;
    Ref<Camera> camera;
    Ref<Animator> animator;
    std::vector<Tick> ticks;
    // Set after the awaited sweep returns, which includes the disappearing phase and not just the
    // strokes.
    bool finished = false;
    Routine Run() {
        // Named first: a capturing lambda inside the co_await expression is destroyed twice by GCC 12.
        PaintBrushSweep::TickCallback onTick = [this](float t, Vector2 position) {
            // The animator is optional; tests that run without a scene model leave it unset and
            // record empty names.
            std::string state = animator ? animator->GetCurrentStateName(0) : "";
            ticks.push_back({t, position, state});
        };
        co_await sweep->Sweep(camera.Get(), std::move(onTick));
        finished = true;
    }
};

// Goes through Play, which shows the brush, waits out its appearing state and then sweeps, whereas
// SweepHost starts at the sweep and leaves Appear to the test.
struct PlayHost : Behaviour {
    Ref<PaintBrushSweep> sweep;
    Ref<Camera> camera;
    int ticks = 0;
    Routine Run() {
        PaintBrushSweep::TickCallback onTick = [this](float, Vector2) { ++ticks; };
        co_await sweep->Play(camera.Get(), RuviColor::Crimson, std::move(onTick));
    }
};

}  // namespace

TEST_F(PaintBrushSweepTest, PathIsTheViewportPathInScreenProportions) {
    // A portrait size makes the factor 1920 / 1080, about 1.78, so a path left in plain viewport
    // units would fail.
    Screen::SetSize(1080, 1920);
    const std::vector<Vector2> path = sweep->GetPath(camera);
    ASSERT_EQ(path.size(), 5u);
    const float factor = 1920.f / 1080.f;
    for (size_t i = 0; i < path.size(); ++i) {
        EXPECT_FLOAT_EQ(path[i].x, sweep->viewportPath[i].x);
        // Only y is scaled. Equal distances in sweep space are then equal distances on screen,
        // which an even brush speed along the path relies on.
        EXPECT_FLOAT_EQ(path[i].y, sweep->viewportPath[i].y * factor);
        // The way back has to undo the scaling exactly enough to return the authored viewport
        // point.
        ExpectNear(PaintBrushSweep::FromSweepSpace(camera, path[i]), sweep->viewportPath[i]);
    }
    // Without a camera (or one without pixels) the factor is 1.
    EXPECT_EQ(PaintBrushSweep::ToSweepSpace(nullptr, Vector2(0.5f, 0.25f)), Vector2(0.5f, 0.25f));
    // The third component is dropped; 0.25 becomes about 0.444 in y.
    EXPECT_EQ(PaintBrushSweep::ToSweepSpace(camera, Vector3(0.5f, 0.25f, 9)), Vector2(0.5f, 0.25f * factor));
}

TEST_F(PaintBrushSweepTest, EaseBlendsTheCurveByItsStrength) {
    const float curved = sweep->segmentEase.Evaluate(0.25f);
    // If the curve were a straight line here, the cases below would pass without telling blended
    // from unblended values.
    ASSERT_LT(curved, 0.25f);
    struct Case {
        float strength;
        float expected;
    };
    // The strength is a blend weight between the plain input and the curve, limited to 0 to 1: 0.5
    // gives the midpoint, 3 acts as 1 and -1 acts as 0.
    for (const Case& c :
         std::vector<Case>{{0, 0.25f}, {1, curved}, {0.5f, (0.25f + curved) / 2}, {3, curved}, {-1, 0.25f}}) {
        SCOPED_TRACE(c.strength);
        sweep->easeStrength = c.strength;
        EXPECT_NEAR(sweep->Ease(0.25f), c.expected, kEps);
    }
    // A curve without keys leaves the input as it is, even at full strength.
    sweep->segmentEase = AnimationCurve();
    sweep->easeStrength = 1;
    EXPECT_FLOAT_EQ(sweep->Ease(0.25f), 0.25f);
}

TEST_F(PaintBrushSweepTest, FivePointsSweepInFourStrokesWithASoundEachThenTheBrushLeaves) {
    sweep->SetSceneModel(SceneModel());
    // The return value is the length of the Born state, which a caller can wait for. This test
    // goes straight on to the sweep instead.
    const float appearing = sweep->Appear(camera, RuviColor::Crimson);
    EXPECT_FLOAT_EQ(appearing, 0.5f);
    EXPECT_TRUE(sweepObject->activeSelf());
    EXPECT_EQ(brushAnimator->GetCurrentStateName(0), "Booster_PaintBrush_Born");

    auto* host = GameObject::Create("Manager")->AddComponent<SweepHost>();
    host->sweep = sweep;
    host->camera = camera;
    host->animator = brushAnimator;
    // The routine runs up to its first suspension inside this call, so the animator is already
    // stopped before a frame has passed.
    host->StartCoroutine(host->Run());
    EXPECT_FLOAT_EQ(brushAnimator->speed(), 0.f) << "the strokes are posed by hand";
    // The extra 0.05 s lets the last tick at t = 1 arrive and still ends well inside the
    // disappearing phase.
    engine->RunSeconds(sweep->duration + 0.05);

    ASSERT_FALSE(host->ticks.empty());
    std::vector<std::string> strokes;
    // Runs of equal names are folded into one entry, leaving the sequence of strokes: five points
    // make four segments, alternately Down and Up.
    for (const auto& tick : host->ticks)
        if (strokes.empty() || strokes.back() != tick.state) strokes.push_back(tick.state);
    EXPECT_EQ(strokes, (std::vector<std::string>{"Booster_PaintBrush_Down", "Booster_PaintBrush_Up",
                                                 "Booster_PaintBrush_Down", "Booster_PaintBrush_Up"}));
    EXPECT_EQ(StrokeSounds(), 4);
    EXPECT_FLOAT_EQ(host->ticks.back().t, 1.f);
    ExpectNear(host->ticks.back().position, sweep->GetPath(camera).back());

    // The brush slows into the first corner: less progress per frame there than mid-stroke.
    const std::vector<Vector2> path = sweep->GetPath(camera);
    // Fraction of the whole path at which the first corner lies, measured in sweep space like t
    // itself.
    const float cornerT = glm::length(path[1] - path[0]) / PaintBrushPath::Length(path);
    // The starting values make the check fail if no tick falls into a window: midStep would stay
    // 0, or cornerStep would stay 1.
    float midStep = 0, cornerStep = 1;
    for (size_t i = 1; i < host->ticks.size(); ++i) {
        const float step = host->ticks[i].t - host->ticks[i - 1].t;
        if (std::abs(host->ticks[i].t - cornerT / 2) < 0.02f) midStep = std::max(midStep, step);
        if (host->ticks[i].t < cornerT && cornerT - host->ticks[i].t < 0.01f)
            cornerStep = std::min(cornerStep, step);
    }
    EXPECT_LT(cornerStep, midStep / 2);

    // Then it disappears: the 0.3 s state stretched over 0.6 s, and the effect goes away.
    EXPECT_EQ(brushAnimator->GetCurrentStateName(0), "Booster_PaintBrush_Die");
    // Speed is state length over wanted time: 0.3 / 0.6 = 0.5.
    EXPECT_FLOAT_EQ(brushAnimator->speed(), 0.5f);
    EXPECT_FALSE(host->finished);
    engine->RunSeconds(sweep->disappearDuration);
    EXPECT_TRUE(host->finished);
    EXPECT_FALSE(sweepObject->activeSelf());
    // Hiding restores the normal speed, so the next appearance does not start slowed down or
    // frozen.
    EXPECT_FLOAT_EQ(brushAnimator->speed(), 1.f);
}

TEST_F(PaintBrushSweepTest, WithoutEasingTheBrushKeepsAConstantSpeed) {
    sweep->easeStrength = 0;
    // No scene model is set, so this also shows that the sweep runs on the brush it makes for
    // itself.
    sweep->Appear(camera, RuviColor::Crimson);
    auto* host = GameObject::Create("Manager")->AddComponent<SweepHost>();
    host->sweep = sweep;
    host->camera = camera;
    host->StartCoroutine(host->Run());
    engine->RunSeconds(sweep->duration + 0.05);
    // Guards the loop below, which would otherwise pass with few or no ticks.
    ASSERT_GT(host->ticks.size(), 10u);
    // Tick i belongs to frame i at 60 frames per second, the first one at t = 0 before time has
    // passed; the last is capped at 1.
    for (size_t i = 0; i < host->ticks.size(); ++i)
        EXPECT_NEAR(host->ticks[i].t, std::min(1.f, static_cast<float>(i) / 60.f / sweep->duration), 1e-4f);
}

TEST_F(PaintBrushSweepTest, MissingStatesWarnButTheBrushStillSweeps) {
    sweep->SetSceneModel(SceneModel(false));
    // Without a Born state there is nothing to wait for, so the length is 0.
    EXPECT_FLOAT_EQ(sweep->Appear(camera, RuviColor::Crimson), 0.f);
    // Opened after Appear, so the warnings found below come from the sweep. They are expected as
    // soon as the routine starts, before a frame runs.
    ScopedLogCapture log;
    auto* host = GameObject::Create("Manager")->AddComponent<SweepHost>();
    host->sweep = sweep;
    host->camera = camera;
    host->StartCoroutine(host->Run());
    EXPECT_TRUE(log->Contains(LogType::Warning, "Booster_PaintBrush_Down"));
    EXPECT_TRUE(log->Contains(LogType::Warning, "Booster_PaintBrush_Up"));
    engine->RunSeconds(sweep->duration + sweep->disappearDuration + 0.1);
    EXPECT_TRUE(host->finished);
    EXPECT_FLOAT_EQ(host->ticks.back().t, 1.f);
    // The sounds follow the segments of the path and do not depend on the animator having the
    // states.
    EXPECT_EQ(StrokeSounds(), 4);
    EXPECT_FALSE(sweepObject->activeSelf());
}

TEST_F(PaintBrushSweepTest, PlaceholderBrushTakesTheRuviMaterialAndTheRadius) {
    ScopedLogCapture log;  // the placeholder has no animator; nothing to warn about
    // With no scene model handed over, choosing a target is enough to have a model built.
    sweep->SetTarget(RuviColor::Crimson);
    GameObject* model = sweep->Model();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->name(), "PlaceholderBrush");
    EXPECT_EQ(&model->transform().parent()->gameObject(), sweepObject);
    ASSERT_NE(model->transform().Find("Ferrule"), nullptr);
    ASSERT_NE(model->transform().Find("Handle"), nullptr);
    EXPECT_EQ(sweep->TipRenderer(), model->transform().Find("Tip")->gameObject().GetComponent<Renderer>());
    // Compares pointers: the tip uses the shared ruvi material itself, not a copy.
    EXPECT_EQ(sweep->TipRenderer()->sharedMaterial(),
              RuviColorManager::Instance()->GetRuviMaterial(RuviColor::Crimson));
    EXPECT_EQ(model->transform().Find("Handle")->gameObject().layer(), 5);

    // Placed at the viewport point halfway to the parent, sized by the view width.
    parent->transform().SetPosition({0, 0, 10});
    // The position argument is in sweep space, so the viewport centre is converted first. Camera
    // at -10 and parent at 10 are 20 apart, and half of that puts the brush at z = 0.
    sweep->PlaceModel(camera, PaintBrushSweep::ToSweepSpace(camera, Vector2(0.5f, 0.5f)));
    const Vector3 p = sweep->transform().position();
    EXPECT_NEAR(p.x, 0, kEps);
    EXPECT_NEAR(p.y, 0, kEps);
    EXPECT_NEAR(p.z, 0, kEps);  // 10 along the view from the camera at -10
    // World width of an orthographic view: the size is half the height, so the height is 16 and
    // the width 16 times the aspect. The radius is a fraction of that width.
    const float width = 2 * camera->orthographicSize() * camera->aspect();
    EXPECT_NEAR(sweep->transform().localScale().x, sweep->radius * width, kEps);

    // A parent behind the camera: no nearer than the near plane plus 0.1.
    parent->transform().SetPosition({0, 0, -20});
    // Half-way to a parent at z = -20 would be 5 behind the camera, so the depth is raised to the
    // minimum.
    sweep->PlaceModel(camera, {0.5f, 0.5f});
    EXPECT_NEAR(sweep->transform().position().z, -10 + camera->nearClipPlane() + 0.1f, 1e-4f);
}

TEST_F(PaintBrushSweepTest, SceneModelIsPaintedThroughItsHeadSlotsTrailsAndSplats) {
    GameObject* model = SceneModel();
    sweep->SetSceneModel(nullptr);  // an empty model is not taken
    sweep->SetSceneModel(model);
    sweep->SetTarget(RuviColor::Crimson);
    ASSERT_EQ(sweep->Model(), model);
    // Once a model is in use, a later one is ignored.
    sweep->SetSceneModel(GameObject::Create("TooLate"));
    EXPECT_EQ(sweep->Model(), model);

    EXPECT_TRUE(model->activeSelf());
    EXPECT_EQ(model->transform().parent(), &sweep->transform());
    EXPECT_EQ(model->transform().localPosition(), Vector3(0, 0.5f, 0)) << "its local placement stays";
    EXPECT_EQ(model->transform().Find("Head")->gameObject().layer(), 5);

    const Color paint = CrimsonPaint();
    auto* head = model->transform().Find("Head")->gameObject().GetComponent<Renderer>();
    // The colour is resolved per material slot on the renderer. Writing it into the material
    // instead would tint whatever else shares that material, which the checks below rule out.
    EXPECT_EQ(head->ResolveColor(PaintBrushSweep::BaseColorId(), 1), paint);
    EXPECT_FALSE(head->ResolveColor(PaintBrushSweep::BaseColorId(), 0) == paint) << "only the head slot";
    EXPECT_FALSE(headMaterial->GetColor(PaintBrushSweep::BaseColorId()) == paint)
        << "the shared material stays";
    const Gradient trailColors = trail->colorGradient();
    for (const auto& key : trailColors.colorKeys()) EXPECT_EQ(key.color, paint);
    EXPECT_FLOAT_EQ(trailColors.alphaKeys()[1].alpha, 0.f) << "alpha keys stay";
    EXPECT_EQ(splat->main().startColor.color, paint);
    EXPECT_EQ(dust->main().startColor.color, Color::white());

    // A scene model is authored at its size: the radius does not scale it.
    sweep->PlaceModel(camera, {0.5f, 0.5f});
    EXPECT_EQ(sweep->transform().localScale(), Vector3(1, 1, 1));

    // A colour without a ruvi material leaves the colours as they are.
    ScopedLogCapture log;
    // The crimson from the earlier call has to remain, not white or a blank colour.
    sweep->SetTarget(RuviColor::None);
    EXPECT_EQ(head->ResolveColor(PaintBrushSweep::BaseColorId(), 1), paint);
}

TEST_F(PaintBrushSweepTest, PlayAppearsWaitsThenSweepsAndHideStopsShowing) {
    sweep->SetSceneModel(SceneModel());
    auto* host = GameObject::Create("Manager")->AddComponent<PlayHost>();
    host->sweep = sweep;
    host->camera = camera;
    host->StartCoroutine(host->Run());
    EXPECT_TRUE(sweepObject->activeSelf());
    // Stops just short of the 0.5 s state; the following 0.2 s brings the total to 0.65 s, past
    // its end.
    engine->RunSeconds(0.45);
    EXPECT_EQ(host->ticks, 0) << "the appearing state (0.5 s) plays first";
    engine->RunSeconds(0.2);
    EXPECT_GT(host->ticks, 0);

    // Called in mid-sweep, while the animator is held at speed 0, so the speed check shows that
    // Hide releases it too.
    sweep->Hide();
    EXPECT_FALSE(sweepObject->activeSelf());
    EXPECT_FLOAT_EQ(brushAnimator->speed(), 1.f);
}

TEST_F(PaintBrushSweepTest, SweepRunOnItsOwnObjectEndsByHidingItself) {
    sweep->SetSceneModel(SceneModel());
    // Activates the object, which SetUp left inactive, before a routine is started on it.
    sweep->Appear(camera, RuviColor::Crimson);
    int ticks = 0;
    // The callback refers to a local counter, which has to outlive the routine; the routine is
    // finished before the test returns.
    RoutineHandle running = sweep->StartCoroutine(sweep->Sweep(camera, [&](float, Vector2) { ++ticks; }));
    ASSERT_TRUE(running.IsRunning());
    engine->RunSeconds(sweep->duration + sweep->disappearDuration + 0.1);
    EXPECT_FALSE(running.IsRunning());
    EXPECT_FALSE(sweepObject->activeSelf());
    // At 60 frames per second this means at least a second and a half of sweeping, so the routine
    // was not cut off early.
    EXPECT_GT(ticks, 90);
    // Runs on past the end, so a leftover reference to the finished routine would show up here.
    engine->RunFrames(2);  // the routine's frame is gone without harm
}
