/*
 * Drives the animator through engine frames of a fixed step and checks states, times and events
 * against values worked out by hand. A description is built into a shared, constant controller;
 * each animator plays it with its own parameters, current state and time. Setting a parameter only
 * prepares a transition, which is taken when the animator steps, between Update and LateUpdate,
 * whereas Play changes the state at once. The later cases cover fades, the clocks, clip events and
 * controllers read from JSON files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "platform/anim/Animator.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "support/TempDir.h"

using namespace platform;
using Description = AnimatorControllerDescription;
using State = Description::State;
using Transition = Description::Transition;

namespace {

// Four steps make half a second and eight make one, with no rounding, so a state leaves on exactly
// the frame the tests name.
constexpr float kStep = 0.125f;  // an exact binary fraction keeps frame counts exact

// A lock as the screens use it: idle, a shake, a shake that ends unlocked.
std::shared_ptr<const RuntimeAnimatorController> LockController() {
    using T = AnimatorControllerParameterType;
    using M = AnimatorConditionMode;
    Description d;
    d.name = "Lock";
    d.clips = {{"Idle", 1.f, true}, {"Shake", 0.5f}, {"ShakeThenUnlock", 1.5f}, {"Unlocked", 2.f, true}};
    // A parameter given by name alone is a trigger; the others state their type.
    d.parameters = {{"shake"},         {"shakeThenUnlock"}, {"reset"}, {"IsFinished", T::Bool},
                    {"count", T::Int}, {"blend", T::Float}};
    // A state given by name alone plays the clip of that name, while WithLength brings a clip of
    // its own. "Any" transitions can be taken from whichever state is playing, and AtExit ones
    // wait for the end of the clip.
    Description::Layer base(
        {{"Idle"}, {"Shake"}, {"ShakeThenUnlock"}, {"Unlocked"}, State::WithLength("Done", 0.5f)},
        {
            {"Idle", "Shake", {{"shake", M::If}}},
            Transition::AtExit("Shake", "Idle"),
            {"Any", "ShakeThenUnlock", {{"shakeThenUnlock"}}},
            Transition::AtExit("ShakeThenUnlock", "Unlocked"),
            {"Any", "Idle", {{"reset"}}},
        });
    base.defaultState = "Idle";
    // Index 3 is Unlocked: at double speed its 2 s clip takes 1 s.
    base.states[3].speed = 2;
    // No default state is named here, so the layer starts in its first, Off. It has no transitions
    // either, so only a Play call moves it.
    Description::Layer overlay({State::WithLength("Off", 0.f), State::WithLength("Pulse", 0.25f, true)}, {},
                               "Glow");
    d.layers = {base, overlay};
    return RuntimeAnimatorController::Create(d);
}

class AnimatorTest : public ::testing::Test {
  protected:
    // Each call makes a new object, and by default a new controller, so several animators in one
    // test do not affect each other. The pointer belongs to the engine's world and is of no use
    // once the engine is replaced.
    Animator* MakeAnimator(std::shared_ptr<const RuntimeAnimatorController> controller = LockController()) {
        auto* animator = GameObject::Create("Lock")->AddComponent<Animator>();
        animator->SetRuntimeAnimatorController(std::move(controller));
        return animator;
    }
    void Frames(int count) {
        for (int k = 0; k < count; ++k) engine->Tick(kStep);
    }
    // Optional so that a test can replace it with an engine built from other options.
    std::optional<Engine> engine{std::in_place};
};

TEST_F(AnimatorTest, StatesAndClipLengthsComeFromTheDescription) {
    Animator* animator = MakeAnimator();
    const auto* controller = animator->runtimeAnimatorController();
    ASSERT_NE(controller, nullptr);
    std::vector<std::pair<std::string, float>> clips;
    for (auto& clip : controller->animationClips()) clips.emplace_back(clip->name(), clip->length());
    // The states that give a length of their own bring their own clips.
    EXPECT_EQ(clips, (std::vector<std::pair<std::string, float>>{{"Idle", 1.f},
                                                                 {"Shake", 0.5f},
                                                                 {"ShakeThenUnlock", 1.5f},
                                                                 {"Unlocked", 2.f},
                                                                 {"Done", 0.5f},
                                                                 {"Off", 0.f},
                                                                 {"Pulse", 0.25f}}));

    auto idle = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_EQ(animator->GetCurrentStateName(0), "Idle");
    EXPECT_TRUE(idle.IsName("Idle"));
    // A state answers to its short name and to the path with its layer's name in front; the full
    // hash is taken from the path.
    EXPECT_TRUE(idle.IsName("Base Layer.Idle"));
    EXPECT_FALSE(idle.IsName("Shake"));
    EXPECT_FLOAT_EQ(idle.length, 1.f);
    EXPECT_TRUE(idle.loop);
    EXPECT_EQ(idle.fullPathHash, Animator::StringToHash("Base Layer.Idle"));

    // A state twice as fast lasts half its clip.
    animator->Play("Unlocked");
    auto unlocked = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_FLOAT_EQ(unlocked.length, 1.f);
    EXPECT_FLOAT_EQ(unlocked.speed, 2.f);
    // Asserted, not just expected, because the next line reads element 0. That clip keeps its own
    // 2 s; only the state's length is divided by the speed.
    ASSERT_EQ(animator->GetCurrentAnimatorClipInfoCount(0), 1);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorClipInfo(0)[0].clip->length(), 2.f);

    EXPECT_EQ(animator->layerCount(), 2);
    EXPECT_EQ(animator->GetLayerIndex("Glow"), 1);
    EXPECT_EQ(animator->GetCurrentStateName(1), "Off");
    // The hash is looked up on the given layer alone: Pulse exists, but on layer 1, so layer 0
    // does not have it.
    EXPECT_TRUE(animator->HasState(1, Animator::StringToHash("Glow.Pulse")));
    EXPECT_FALSE(animator->HasState(0, Animator::StringToHash("Pulse")));
}

TEST_F(AnimatorTest, TriggerTakesItsTransitionOnceAndIsConsumed) {
    Animator* animator = MakeAnimator();
    animator->SetTrigger("shake");
    // A pending trigger reads as true and goes back to false once a transition has used it.
    EXPECT_TRUE(animator->GetBool("shake"));
    EXPECT_EQ(animator->GetCurrentStateName(0), "Idle");  // transitions are taken when the animator steps

    Frames(1);
    EXPECT_EQ(animator->GetCurrentStateName(0), "Shake");
    EXPECT_FALSE(animator->GetBool("shake"));
    // The frame that takes the transition adds no time to the new state, so Shake begins at 0 and
    // needs four whole frames for its 0.5 s.
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.f);

    // The 0.5 s shake leaves through its exit time after four more 1/8 s frames.
    Frames(3);
    EXPECT_EQ(animator->GetCurrentStateName(0), "Shake");
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.75f);
    Frames(1);
    EXPECT_EQ(animator->GetCurrentStateName(0), "Idle");
}

TEST_F(AnimatorTest, TriggerWaitsUntilATransitionUsesItOrItIsReset) {
    Animator* animator = MakeAnimator();
    animator->Play("ShakeThenUnlock");
    animator->SetTrigger("shake");  // no transition out of ShakeThenUnlock uses it
    // Half a second of a 1.5 s clip, so the exit to Unlocked is not reached and the state can only
    // stay.
    Frames(4);
    EXPECT_EQ(animator->GetCurrentStateName(0), "ShakeThenUnlock");
    EXPECT_TRUE(animator->GetBool("shake"));

    // The any-state reset still sees it set, back in Idle the shake would follow.
    animator->SetTrigger("reset");
    Frames(1);
    EXPECT_EQ(animator->GetCurrentStateName(0), "Idle");
    // Without this the next frame would take Idle to Shake, since the trigger is still pending
    // from before.
    animator->ResetTrigger("shake");
    Frames(2);
    EXPECT_EQ(animator->GetCurrentStateName(0), "Idle");

    // Unknown parameters change nothing and say so.
    ScopedLogCapture log;
    animator->SetTrigger("shakee");
    // This parameter exists but is a trigger, so setting it as a float is refused with a warning
    // too; that makes two.
    animator->SetFloat("shake", 1.f);
    EXPECT_EQ(log->Count(LogType::Warning), 2);
    EXPECT_TRUE(log->Contains("'shakee' does not exist"));
}

TEST_F(AnimatorTest, ParameterConditionsDecideTransitions) {
    using T = AnimatorControllerParameterType;
    using M = AnimatorConditionMode;
    Description d;
    d.parameters = {{"on", T::Bool}, {"count", T::Int}, {"level", T::Float}};
    Description::Layer layer;
    layer.states = {State::WithLength("Wait", 1.f, true), {"On"}, {"Many"}, {"Seven"}, {"NotThree"}, {"Low"}};
    // A transition opens only when all its conditions hold. The count starts at 0 and so already
    // differs from 3, which leaves the level to decide NotThree. The level starts at 0, neither
    // above 0.5 nor below -1, so with nothing set every way out stays shut.
    layer.transitions = {{"Wait", "On", {{"on", M::If}}},
                         {"Wait", "Many", {{"count", M::Greater, 10}}},
                         {"Wait", "Seven", {{"count", M::Equals, 7}}},
                         {"Wait", "NotThree", {{"count", M::NotEqual, 3}, {"level", M::Greater, 0.5f}}},
                         {"Wait", "Low", {{"level", M::Less, -1}}}};
    d.layers = {layer};
    auto controller = RuntimeAnimatorController::Create(d);

    struct Case {
        const char* label;
        std::function<void(Animator&)> set;
        std::string expected;
    };
    // The bounds are strict: a count of 11 goes to Many, but 10 is not greater than 10 and stays
    // in Wait. With a count of 3 the level of 0.75 is not enough, as only one of the two
    // conditions holds.
    const std::vector<Case> cases = {
        {"nothing set", [](Animator&) {}, "Wait"},
        {"bool", [](Animator& a) { a.SetBool("on", true); }, "On"},
        {"int above", [](Animator& a) { a.SetInteger("count", 11); }, "Many"},
        {"int at the bound", [](Animator& a) { a.SetInteger("count", 10); }, "Wait"},
        {"int equal", [](Animator& a) { a.SetInteger("count", 7); }, "Seven"},
        {"both conditions", [](Animator& a) { a.SetFloat("level", 0.75f); }, "NotThree"},
        {"one of two",
         [](Animator& a) {
             a.SetInteger("count", 3);
             a.SetFloat("level", 0.75f);
         },
         "Wait"},
        {"float below", [](Animator& a) { a.SetFloat("level", -2.f); }, "Low"},
    };
    for (auto& c : cases) {
        // The controller is shared but the parameters belong to the animator, so a new animator
        // starts each case from the defaults.
        Animator* animator = MakeAnimator(controller);
        c.set(*animator);
        Frames(1);
        EXPECT_EQ(animator->GetCurrentStateName(0), c.expected) << c.label;
    }
}

TEST_F(AnimatorTest, PlayJumpsToAStateAtANormalizedTime) {
    Animator* animator = MakeAnimator();
    animator->Play("Done", 0, 0.5f);
    EXPECT_EQ(animator->GetCurrentStateName(0), "Done");
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);

    // Without a time, the state that already plays keeps its time.
    Frames(1);
    // The frame added 0.125 s of a 0.5 s clip, a quarter, to the 0.5 given before; a restart would
    // show 0 here.
    animator->Play("Done");
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.75f);
    // By the hash of its full path, from its start; a clip that does not loop keeps counting past 1.
    animator->Play(Animator::StringToHash("Base Layer.Done"), 0, 0.f);
    // Eight frames are 1 s, twice the 0.5 s clip, hence 2.
    Frames(8);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 2.f);
    // Takes seconds where Play takes a fraction: 0.25 s of the 0.5 s Shake is 0.5.
    animator->PlayInFixedTime("Shake", 0, 0.25f);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);

    // Layer -1 finds the layer that has the state; the other layer is untouched.
    animator->Play("Pulse");
    EXPECT_EQ(animator->GetCurrentStateName(1), "Pulse");
    EXPECT_EQ(animator->GetCurrentStateName(0), "Shake");

    ScopedLogCapture log;
    // Three requests that cannot be met: no such state, a state of another layer, and no such
    // layer. They leave Shake playing and only write to the log.
    animator->Play("Missing", 0, 0.f);
    animator->Play("Pulse", 0, 0.f);  // not on that layer
    animator->Play("Idle", 5, 0.f);
    EXPECT_EQ(animator->GetCurrentStateName(0), "Shake");
    EXPECT_EQ(log->Count(LogType::Warning), 2);
    EXPECT_EQ(log->Count(LogType::Error), 1);
}

TEST_F(AnimatorTest, CrossFadeShowsBothStatesUntilItEnds) {
    Animator* animator = MakeAnimator();
    // The fade lasts two frames. Until it ends, Idle counts as the current state and Unlocked as
    // the next one.
    animator->CrossFadeInFixedTime("Unlocked", 0.25f, 0);
    EXPECT_TRUE(animator->IsInTransition(0));
    EXPECT_EQ(animator->GetCurrentStateName(0), "Idle");
    EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName("Unlocked"));
    Frames(1);
    EXPECT_TRUE(animator->IsInTransition(0));
    // After 0.125 s of the 0.25 s fade, half the weight has moved from the current clip to the
    // next.
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorClipInfo(0)[0].weight, 0.5f);
    Frames(1);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_EQ(animator->GetCurrentStateName(0), "Unlocked");
    // The target played during the fade: 0.25 s of a 1 s (double speed) state.
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);
}

TEST_F(AnimatorTest, UpdateModeSpeedAndEnabledDecideHowTimeRuns) {
    Animator* scaled = MakeAnimator();
    Animator* unscaled = MakeAnimator();
    unscaled->SetUpdateMode(AnimatorUpdateMode::UnscaledTime);
    Animator* fast = MakeAnimator();
    fast->SetSpeed(2);
    Animator* disabled = MakeAnimator();
    disabled->SetEnabled(false);
    // Play also sets the state of a disabled animator; only the passing of time is switched off.
    for (auto* a : {scaled, unscaled, fast, disabled}) a->Play("Done", 0, 0.f);

    Frames(1);
    // One frame is 0.125 s of the 0.5 s Done: 0.25 at normal speed, 0.5 at double speed, and 0
    // while disabled.
    EXPECT_FLOAT_EQ(scaled->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);
    EXPECT_FLOAT_EQ(fast->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
    EXPECT_FLOAT_EQ(disabled->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.f);

    // With the scale at 0 a frame still moves the unscaled clock by its full step, so the unscaled
    // animator goes from 0.25 to 0.5 and the scaled one stays.
    Time::SetTimeScale(0);
    Frames(1);
    EXPECT_FLOAT_EQ(scaled->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);
    EXPECT_FLOAT_EQ(unscaled->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
    // Restored before the last part: in a frame with no scaled time, the inactive animator would
    // stand still whether or not it was stepped.
    Time::SetTimeScale(1);

    // Enabling again starts over from the default state, unless the animator keeps its state.
    disabled->SetEnabled(true);
    EXPECT_EQ(disabled->GetCurrentStateName(0), "Idle");
    scaled->SetKeepAnimatorStateOnDisable(true);
    // Switching the object off disables its animator as well. The frame run meanwhile adds
    // nothing, so Done is still at 0.25 on return.
    scaled->gameObject().SetActive(false);
    Frames(1);
    scaled->gameObject().SetActive(true);
    EXPECT_EQ(scaled->GetCurrentStateName(0), "Done");
    EXPECT_FLOAT_EQ(scaled->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);
}

// A state that nothing leads out of takes a cheaper step: its times must be the ones the full step
// gives a state whose only way out never opens, to the bit, for a forward, a backward and an empty
// state alike.
TEST_F(AnimatorTest, AStateNothingLeadsOutOfKeepsTheTimeOfOneWhoseWayOutNeverOpens) {
    // Builds the same states twice. The version with a way out has an any-state transition on a
    // bool that no one sets, so it must be looked at in each step but is never taken.
    auto controller = [](bool wayOut) {
        Description d;
        d.parameters = {{"never", AnimatorControllerParameterType::Bool}};
        Description::Layer layer({State::WithLength("Loop", 0.3f, true), State::WithLength("Back", 0.7f),
                                  State::WithLength("Empty", 0.f), State::WithLength("Other", 1.f)},
                                 {});
        layer.states[0].speed = 1.5f;
        layer.states[1].speed = -1.f;
        if (wayOut) layer.transitions = {{"Any", "Other", {{"never", AnimatorConditionMode::If}}}};
        d.layers = {layer};
        return RuntimeAnimatorController::Create(d);
    };
    const auto quiet = controller(false), guarded = controller(true);
    for (const char* state : {"Loop", "Back", "Empty"}) {
        SCOPED_TRACE(state);
        Animator* a = MakeAnimator(quiet);
        Animator* b = MakeAnimator(guarded);
        for (Animator* x : {a, b}) {
            // Both animators must receive the same steps and no others, so frames of the engine
            // are kept out.
            x->SetEnabled(false);  // stepped by hand only
            // Starting halfway lets both directions cross an end. The 37 steps add up to 0.85 s:
            // Loop lasts 0.2 s at its speed and wraps several times, and Back, 0.7 s long, runs
            // past its beginning.
            x->Play(state, 0, 0.5f);
        }
        for (int k = 0; k < 37; ++k) {
            // Every fifth step is longer, so the sums do not rest on one repeated value and a
            // different order of rounding has a chance to show.
            const float dt = k % 5 == 4 ? 0.05f : 1.f / 60.f;
            a->Update(dt);
            b->Update(dt);
            // Compared exactly, not with a float tolerance, since the cheaper step must round the
            // same way. The assert stops at the first step that differs, because later ones would
            // carry the same error on.
            ASSERT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime,
                      b->GetCurrentAnimatorStateInfo(0).normalizedTime)
                << "step " << k;
        }
        // Shows that the guarded animator did stay in its state, without which equal times would
        // prove little.
        EXPECT_EQ(b->GetCurrentStateName(0), state);
    }
}

// Records the lock's state in Update and LateUpdate, after setting a trigger in Update.
struct Probe : Behaviour {
    // Has to be set before the first frame, as both methods use it unchecked.
    Animator* animator = nullptr;
    std::string inUpdate, inLateUpdate;
    void Update() override {
        inUpdate = animator->GetCurrentStateName(0);
        animator->SetTrigger("shake");
    }
    void LateUpdate() override { inLateUpdate = animator->GetCurrentStateName(0); }
};

TEST_F(AnimatorTest, StepsAfterUpdateAndBeforeLateUpdate) {
    Animator* animator = MakeAnimator();
    auto* probe = GameObject::Create("Probe")->AddComponent<Probe>();
    probe->animator = animator;
    // A single frame is enough: Update sees Idle and sets the trigger, the animator takes the
    // transition, and LateUpdate already sees Shake.
    Frames(1);
    EXPECT_EQ(probe->inUpdate, "Idle");
    EXPECT_EQ(probe->inLateUpdate, "Shake");
}

TEST_F(AnimatorTest, RebindAndManualUpdate) {
    Animator* animator = MakeAnimator();
    animator->SetInteger("count", 4);
    animator->SetTrigger("shake");
    // Nothing leads from Done to Shake, so the trigger is still pending when Rebind is called and
    // its clearing can be checked.
    animator->Play("Done", 0, 0.f);
    animator->SetEnabled(false);
    animator->Update(0.25f);  // a manual step works on a disabled animator too
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);

    // Goes back to the default state at time 0 and returns the parameters to their defaults,
    // although the animator is disabled.
    animator->Rebind();
    EXPECT_EQ(animator->GetCurrentStateName(0), "Idle");
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.f);
    EXPECT_EQ(animator->GetInteger("count"), 0);
    EXPECT_FALSE(animator->GetBool("shake"));
}

// Both bases are needed: Behaviour lets it be added to an object, and the receiver interface is
// how the animator's events reach it.
struct HoldCallback : Behaviour, AnimationEventReceiver {
    std::vector<std::string> calls;
    void OnAnimationEvent(const AnimationEvent& e) override { calls.push_back(e.functionName); }
};

TEST_F(AnimatorTest, ClipEventsFireAsPlaybackPassesThem) {
    Description d;
    // The events are listed out of order, 0.5 s before 0 s, yet fire in order of time. The last
    // value of the second is its integer parameter; the first gives none and reports 0.
    d.clips = {{"Tut_Hold", 1.f, true, {{0.5f, "OnHoldEnd"}, {0.f, "OnHoldStart", "", 0, 3}}}};
    d.layers = {Description::Layer({{"Tut_Hold"}})};
    Animator* animator = MakeAnimator(RuntimeAnimatorController::Create(d));
    auto* receiver = animator->gameObject().AddComponent<HoldCallback>();
    std::vector<int32_t> ints;
    // The same events also go to the animator's delegate, a second route beside the component on
    // its object.
    Delegate<const AnimationEvent&> record([&](const AnimationEvent& e) { ints.push_back(e.intParameter); });
    animator->animationEvent.Add(record);

    Frames(16);  // 2 s of a 1 s loop: its start, each half, and each loop's start again
    // Sixteen frames end at exactly 2 s and that moment counts as passed, so the third start is
    // included: 0, 0.5, 1, 1.5 and 2 s.
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"OnHoldStart", "OnHoldEnd", "OnHoldStart",
                                                         "OnHoldEnd", "OnHoldStart"}));
    EXPECT_EQ(ints, (std::vector<int32_t>{3, 0, 3, 0, 3}));
}

TEST_F(AnimatorTest, ControllersLoadFromJsonAssets) {
    test::TempDir dir;
    // Paths are given without the ending, as Load takes them. The stream is a temporary and closes
    // at the end of its statement, so the text is on disk before anything loads it.
    auto write = [&](const std::string& path, const std::string& text) {
        auto file = dir.path() / (path + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    };
    // The default state is deliberately not the first one listed, and IsFinished starts as true,
    // so the very first step leaves Icon_Clock for Finished.
    write("Animators/Clock", R"({
        "name": "Clock",
        "clips": [{"name": "Icon_Clock", "length": 2, "loop": true}],
        "parameters": [{"name": "IsFinished", "type": "Bool", "default": true}],
        "defaultState": "Icon_Clock",
        "states": [{"name": "Finished", "length": 0.5}, {"name": "Icon_Clock"}],
        "transitions": [{"from": "Icon_Clock", "to": "Finished",
                         "conditions": [{"parameter": "IsFinished", "mode": "If"}]}]
    })");
    write("Animators/Broken", R"({"states": [{"name": 3}]})");
    // The JSON is well formed but its content is not: a clip that does not exist, an If test on a
    // float, and a transition to a state that is not there.
    write("Animators/Mistakes", R"({"parameters": [{"name": "p", "type": "Float"}],
        "states": [{"name": "A", "clip": "Nope"}, {"name": "B"}],
        "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "p", "mode": "If"}]},
                        {"from": "A", "to": "C", "hasExitTime": true}]})");
    EngineOptions options;
    // The folder is handed over when an engine is built, so the fixture's engine is replaced by
    // one that reads from the temporary folder.
    options.resourceDir = dir.path();
    engine.reset();
    engine.emplace(options);

    auto clock = RuntimeAnimatorController::Load("Animators/Clock");
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(clock->name(), "Clock");
    // States given at the top level form a single layer, which gets this name when the file names
    // none.
    EXPECT_EQ(clock->layers().at(0).name, "Base Layer");
    Animator* animator = MakeAnimator(clock);
    EXPECT_EQ(animator->GetCurrentStateName(0), "Icon_Clock");
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).length, 2.f);
    EXPECT_TRUE(animator->GetBool("IsFinished"));
    Frames(1);
    EXPECT_EQ(animator->GetCurrentStateName(0), "Finished");
    // The same object comes back, not just an equal one.
    EXPECT_EQ(RuntimeAnimatorController::Load("Animators/Clock"), clock);  // cached by path

    ScopedLogCapture log;
    EXPECT_EQ(RuntimeAnimatorController::Load("Animators/Broken"), nullptr);
    EXPECT_EQ(RuntimeAnimatorController::Load("Animators/Missing"), nullptr);
    // Counted before the next load, whose own messages could change the number.
    EXPECT_EQ(log->Count(LogType::Error), 2);
    auto mistakes = RuntimeAnimatorController::Load("Animators/Mistakes");
    // Unlike the broken file, this one still gives a controller; its mistakes are reported and
    // left out.
    ASSERT_NE(mistakes, nullptr);
    EXPECT_TRUE(log->Contains("unknown clip 'Nope'"));
    EXPECT_TRUE(log->Contains("with a mode that does not fit it"));
    EXPECT_TRUE(log->Contains("names an unknown state"));
    // Both ways out of A are gone. Dropping only the unfit condition would have left a transition
    // with nothing to hold it back.
    EXPECT_TRUE(mistakes->layers()[0].transitions[0].empty());
    // The top level has to be an object, so a valid JSON array gives no controller.
    EXPECT_EQ(RuntimeAnimatorController::FromJson("[1, 2]"), nullptr);
}

}  // namespace
