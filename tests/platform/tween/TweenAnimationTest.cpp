/*
 * Plays tweens described by the fields of a component, and checks when they are made, paused,
 * restarted and ended. Add fills the fields, the first tick starts the component and makes its
 * tween, and the DO calls then steer that tween through the component.
 */
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/tween/TweenAnimation.h"

using namespace platform;

namespace {

class TweenAnimationTest : public ::testing::Test {
  protected:
    Engine engine;
    GameObject* go = GameObject::Create("button");

    // Fields are filled before the component wakes, as a template does.
    TweenAnimation* Add(void (*fill)(TweenAnimation&)) {
        // Declared first so that it stays open until the function returns, after the fill function
        // has set the fields.
        ConstructionScope scope;
        auto* animation = go->AddComponent<TweenAnimation>();
        fill(*animation);
        return animation;
    }
};

TEST_F(TweenAnimationTest, PlaysFromStartPausesAndRestartsFromTheBeginning) {
    TweenAnimation* pulse = Add([](TweenAnimation& a) {
        a.animationType = TweenAnimation::AnimationType::Scale;
        a.endValue = Vector3(1.5f);
        a.duration = 1;
        a.easeType = Ease::Linear;
        a.loops = -1;
        a.loopType = LoopType::Yoyo;
    });
    EXPECT_FALSE(pulse->tween()) << "made when the component starts";
    // Half of the way from 1 to 1.5 is 1.25.
    engine.Tick(0.5);  // Start, then its first step
    EXPECT_FLOAT_EQ(go->transform().localScale().x, 1.25f);
    pulse->DOPause();
    engine.Tick(0.5);
    EXPECT_FLOAT_EQ(go->transform().localScale().x, 1.25f);
    pulse->DORestart();
    EXPECT_FLOAT_EQ(go->transform().localScale().x, 1.f) << "back to where it began, at once";
    engine.Tick(0.25);
    EXPECT_FLOAT_EQ(go->transform().localScale().x, 1.125f);
    // The handle is copied out beforehand, because the component goes away with its object.
    Tween made = pulse->tween();
    Object::Destroy(go);
    engine.Tick();
    EXPECT_FALSE(made.IsActive()) << "dies with its object";
}

TEST_F(TweenAnimationTest, AnAutoKilledAnimationIsMadeAgainOnRestartAndCustomBuildersServeAnyValue) {
    // Static because the fill function is a plain function pointer, whose lambda can't capture a
    // local. It keeps its value between runs, hence the reset on the next line.
    static float level = 0;
    level = 0;
    int completions = 0;
    TweenAnimation* fill = Add([](TweenAnimation& a) {
        a.animationType = TweenAnimation::AnimationType::Custom;
        a.duration = 0.5f;
        a.easeType = Ease::Linear;
        a.autoPlay = false;
        a.makeCustom = [](TweenAnimation& self) -> Tween {
            return Tweens::To([] { return level; }, [](float v) { level = v; }, 1.f, self.duration);
        };
    });
    fill->onComplete += [&] { ++completions; };
    engine.Tick(0.25);
    EXPECT_EQ(level, 0) << "autoPlay off: it waits";
    fill->DOPlay();
    engine.Tick(0.25);
    EXPECT_FLOAT_EQ(level, 0.5f);
    engine.Tick(0.25);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(fill->tween().IsActive());
    // The first run left 1 here; without the reset the last check on the level would pass even if
    // nothing moved.
    level = 0;
    fill->DORestart();
    engine.Tick(0.5);
    EXPECT_EQ(level, 1);
    EXPECT_EQ(completions, 2);
}

}  // namespace
