/*
 * Checks particle systems, colour gradients and trails by driving an engine in fixed steps and
 * comparing the results with counts worked out by hand. The particle tests share a fixture:
 * MakeSystem configures a component before it wakes, Frames ticks the engine, and the tests then
 * read the particle count and the playing, emitting and alive flags, which change at different
 * moments of a run. The expected counts rest on the step length, so a new step means working them
 * out again.
 */
#include <gtest/gtest.h>

#include "platform/anim/ParticleSystem.h"
#include "platform/anim/TrailRenderer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/render/Gradient.h"

using namespace platform;

namespace {

constexpr float kStep = 0.25f;

class ParticleSystemTest : public ::testing::Test {
  protected:
    // A system set up as a template builder would, before it wakes.
    ParticleSystem* MakeSystem(const std::function<void(ParticleSystem&)>& setUp,
                               Transform* parent = nullptr) {
        // The scope has to stay open until setUp has run, because waking reads settings such as
        // playOnAwake. It closes on return, so the caller gets a system that has already woken.
        ConstructionScope scope;
        auto* system = GameObject::Create("Fx", parent)->AddComponent<ParticleSystem>();
        setUp(*system);
        return system;
    }
    void Frames(int count) {
        for (int k = 0; k < count; ++k) engine.Tick(kStep);
    }
    Engine engine;
};

// At 8 per second each frame adds 2 particles, and a 1 s lifetime spans 4 frames, so the count
// levels off at 2 * 4 = 8. Emission ends with frame 8, at 2 s; the count then falls to 6, 4, 2 and
// 0 over frames 9 to 12.
TEST_F(ParticleSystemTest, RateEmitsOverTheDurationAndParticlesLiveTheirLifetime) {
    auto* fx = MakeSystem([](ParticleSystem& s) {
        s.main().duration = 2;
        s.main().loop = false;
        s.main().startLifetime = 1.f;
        s.emission().rateOverTime = 8.f;
    });
    EXPECT_TRUE(fx->isPlaying());  // plays on awake
    EXPECT_EQ(fx->particleCount(), 0);
    Frames(1);
    EXPECT_EQ(fx->particleCount(), 2);
    Frames(3);
    EXPECT_EQ(fx->particleCount(), 8);
    Frames(4);  // the first ones die as new ones come: steady until the duration ends
    EXPECT_EQ(fx->particleCount(), 8);
    EXPECT_FALSE(fx->isEmitting());
    EXPECT_TRUE(fx->isPlaying());
    EXPECT_TRUE(fx->isAlive());

    Frames(3);
    EXPECT_EQ(fx->particleCount(), 2);
    Frames(1);
    EXPECT_EQ(fx->particleCount(), 0);
    EXPECT_TRUE(fx->isStopped());
    EXPECT_FALSE(fx->isAlive());

    // Playing again starts a new run.
    fx->Play();
    Frames(1);
    EXPECT_EQ(fx->particleCount(), 2);
}

TEST_F(ParticleSystemTest, StopEndsEmissionAndClearDropsParticles) {
    auto makeBurst = [&] {
        return MakeSystem([](ParticleSystem& s) {
            // Half a second is two frames of life, so the first burst is gone two frames after the
            // Stop. With the rate at zero, the bursts alone make up the counts.
            s.main().startLifetime = 0.5f;
            s.emission().rateOverTime = 0.f;
            s.emission().bursts = {{0.f, 30}, {1.f, 5}};
        });
    };
    auto* fading = makeBurst();
    auto* cleared = makeBurst();
    Frames(1);
    EXPECT_EQ(fading->particleCount(), 30);  // the burst at the start comes on the first frame

    fading->Stop();
    EXPECT_TRUE(fading->isPlaying());  // until its last particle dies
    EXPECT_FALSE(fading->isEmitting());
    EXPECT_TRUE(fading->isAlive());
    cleared->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(cleared->particleCount(), 0);
    EXPECT_TRUE(cleared->isStopped());

    Frames(2);
    EXPECT_EQ(fading->particleCount(), 0);
    EXPECT_TRUE(fading->isStopped());
    EXPECT_FALSE(fading->isAlive());

    // Clear leaves a playing system playing.
    cleared->Play();
    Frames(1);
    cleared->Clear();
    EXPECT_EQ(cleared->particleCount(), 0);
    EXPECT_TRUE(cleared->isEmitting());
    // Clear did not rewind the clock: 0.25 s had run, and three more frames reach 1 s, where the
    // second burst is due.
    Frames(3);
    EXPECT_EQ(cleared->particleCount(), 5);  // the burst at 1 s
}

TEST_F(ParticleSystemTest, WithChildrenReachesActiveDescendants) {
    auto quiet = [](ParticleSystem& s) {
        s.main().playOnAwake = false;
        s.main().startLifetime = 10.f;
        s.emission().rateOverTime = 4.f;
    };
    auto* parent = MakeSystem(quiet);
    auto* child = MakeSystem(quiet, &parent->transform());
    auto* grandchild = MakeSystem(quiet, &child->transform());
    auto* hidden = MakeSystem(quiet, &parent->transform());
    hidden->gameObject().SetActive(false);

    parent->Play(false);
    EXPECT_TRUE(parent->isPlaying());
    EXPECT_FALSE(child->isPlaying());
    parent->Play();
    EXPECT_TRUE(child->isPlaying());
    EXPECT_TRUE(grandchild->isPlaying());
    EXPECT_FALSE(hidden->isPlaying());  // an inactive system cannot play

    Frames(1);
    parent->Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(parent->isAlive(false));
    EXPECT_TRUE(parent->isAlive());  // its children still are
    // Stop alone lets the children's particles live out their 10 s, so Clear has to follow before
    // the whole tree counts as dead.
    parent->Stop(true);
    parent->Clear(true);
    EXPECT_FALSE(parent->isAlive());
    EXPECT_TRUE(grandchild->isStopped());
}

TEST_F(ParticleSystemTest, DeactivationStopsAndClearsAndActivationPlaysOnAwake) {
    auto* awake = MakeSystem([](ParticleSystem& s) { s.emission().rateOverTime = 4.f; });
    auto* manual = MakeSystem([](ParticleSystem& s) {
        s.main().playOnAwake = false;
        s.emission().rateOverTime = 4.f;
    });
    manual->Play();
    Frames(1);
    EXPECT_EQ(awake->particleCount(), 1);

    for (auto* s : {awake, manual}) s->gameObject().SetActive(false);
    EXPECT_EQ(awake->particleCount(), 0);
    EXPECT_TRUE(awake->isStopped());
    // Play on an inactive object has no effect and is not remembered: after reactivation this
    // system is still stopped, while the other starts through playOnAwake.
    manual->Play();
    EXPECT_TRUE(manual->isStopped());

    for (auto* s : {awake, manual}) s->gameObject().SetActive(true);
    EXPECT_TRUE(awake->isPlaying());
    EXPECT_TRUE(manual->isStopped());
}

TEST_F(ParticleSystemTest, ModuleSettingsApplyToWhatComesNext) {
    auto* fx = MakeSystem([](ParticleSystem& s) {
        s.main().startLifetime = 10.f;
        s.emission().rateOverTime = 4.f;
        s.main().startColor = Color::red();
    });
    Frames(1);
    fx->main().startColor = Color::blue();
    Frames(1);
    ASSERT_EQ(fx->particleCount(), 2);
    // Colour is fixed on a particle when it is emitted, and the list runs from oldest to newest.
    EXPECT_EQ(fx->particles()[0].startColor, Color::red());
    EXPECT_EQ(fx->particles()[1].startColor, Color::blue());

    fx->emission().enabled = false;
    Frames(2);
    EXPECT_EQ(fx->particleCount(), 2);
    EXPECT_TRUE(fx->isEmitting());  // emission off is not a stop
    fx->shape().angle = 40;
    fx->shape().radius = 2.5f;
    EXPECT_FLOAT_EQ(fx->shape().radius, 2.5f);

    // Two constants pick per particle, within the range; the largest is what a length reads.
    fx->main().startLifetime = MinMaxCurve(0.5f, 1.5f);
    EXPECT_FLOAT_EQ(fx->main().startLifetime.Max(), 1.5f);
    // Emit adds its 20 at once, without a frame and with the emission module switched off. The
    // loop skips the two older particles by their exact lifetime of 10.
    fx->Emit(20);
    int picked = 0;
    for (auto& p : fx->particles()) {
        if (p.startLifetime == 10.f) continue;
        ++picked;
        EXPECT_TRUE(p.startLifetime >= 0.5f && p.startLifetime <= 1.5f) << p.startLifetime;
    }
    EXPECT_EQ(picked, 20);
}

TEST_F(ParticleSystemTest, PauseFreezesAndUnscaledTimeRunsWhileTheGameIsPaused) {
    auto setUp = [](ParticleSystem& s) {
        s.main().startLifetime = 10.f;
        s.emission().rateOverTime = 4.f;
    };
    auto* scaled = MakeSystem(setUp);
    auto* unscaled = MakeSystem([&](ParticleSystem& s) {
        setUp(s);
        s.main().useUnscaledTime = true;
    });
    auto* paused = MakeSystem(setUp);
    auto* fast = MakeSystem([&](ParticleSystem& s) {
        setUp(s);
        s.main().simulationSpeed = 2;
    });
    // After this frame the fast system has 2 particles (0.25 s * speed 2 * rate 4) and the others
    // have 1. While the time scale is 0, the unscaled one gains one in each of two frames and
    // reaches 3.
    Frames(1);
    paused->Pause();
    Time::SetTimeScale(0);
    Frames(2);
    EXPECT_EQ(scaled->particleCount(), 1);
    EXPECT_EQ(unscaled->particleCount(), 3);
    EXPECT_EQ(paused->particleCount(), 1);
    EXPECT_EQ(fast->particleCount(), 2);
    EXPECT_TRUE(paused->isPaused());
    Time::SetTimeScale(1);
    paused->Play();  // resumes where it was
    Frames(1);
    EXPECT_EQ(paused->particleCount(), 2);
    EXPECT_FLOAT_EQ(paused->time(), 0.5f);
}

TEST(GradientTest, KeysBlendAndColourKeysChangeWithoutTouchingAlpha) {
    Gradient g;
    EXPECT_EQ(g.Evaluate(0.3f), Color::white());
    // Colour and alpha have separate key lists, each with its own times. At 0.5, red is halfway
    // from 1 to 0, and so, independently, is alpha.
    g.SetKeys({{Color::black(), 1.f}, {Color::red(), 0.f}}, {{1.f, 0.f}, {0.f, 1.f}});
    EXPECT_EQ(g.colorKeys()[0].color, Color::red());  // kept sorted by time
    Color middle = g.Evaluate(0.5f);
    EXPECT_FLOAT_EQ(middle.r, 0.5f);
    EXPECT_FLOAT_EQ(middle.a, 0.5f);
    EXPECT_EQ(g.Evaluate(-1.f), Color::red());
    g.SetMode(GradientMode::Fixed);
    // Fixed mode does not blend: between two keys it takes the later one, here black with alpha 0.
    EXPECT_EQ(g.Evaluate(0.5f), (Color{0, 0, 0, 0}));

    // Paint every colour key one colour; the alpha keys stay.
    auto keys = g.colorKeys();
    for (auto& k : keys) k.color = Color::green();
    g.SetColorKeys(keys);
    EXPECT_EQ(g.alphaKeys().size(), 2u);
    EXPECT_EQ(g.Evaluate(0.f), Color::green());
    EXPECT_FLOAT_EQ(g.Evaluate(1.f).a, 0.f);
}

TEST(TrailRendererTest, RecordsItsPathForItsTimeAndClears) {
    Engine engine;
    auto* trail = GameObject::Create("Brush")->AddComponent<TrailRenderer>();
    trail->SetTime(0.5f);
    Gradient g = trail->colorGradient();
    g.SetColorKeys({{Color::blue(), 0.f}});
    trail->SetColorGradient(g);
    EXPECT_EQ(trail->startColor(), Color::blue());

    // Points are laid at x = 0, 1, 2 and 3, one step apart. After the fourth tick x = 1 is exactly
    // 0.5 s old and already gone, which leaves x = 2 and x = 3; the next tick drops x = 2 as well.
    for (int k = 0; k < 4; ++k) {
        trail->transform().SetPosition({static_cast<float>(k), 0, 0});
        engine.Tick(kStep);
    }
    // Points older than half a second are gone.
    ASSERT_EQ(trail->positionCount(), 2);
    EXPECT_EQ(trail->GetPosition(0), Vector3(2, 0, 0));
    engine.Tick(kStep);  // standing still adds nothing
    EXPECT_EQ(trail->positionCount(), 1);
    trail->Clear();
    EXPECT_EQ(trail->positionCount(), 0);
    trail->SetEmitting(false);
    trail->transform().SetPosition({9, 0, 0});
    engine.Tick(kStep);
    EXPECT_EQ(trail->positionCount(), 0);
}

}  // namespace
