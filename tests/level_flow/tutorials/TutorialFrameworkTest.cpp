// The tutorial frame: the ruvi gate, the event table, the level's sequence (chaining, custom events
// and the registrations a level leaves behind), the booster watches on the frame clock, the run's
// start and finish, the fresh-tap wait and the overlay's text box and icon flight.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "boot/wiring/Wiring.h"
#include "gameplay/GameplayWiring.h"
#include "gameplay/model/RuviPart.h"
#include "gameplay/boosters/BoosterItem.h"
#include "gameplay/tutorials/EventManager.h"
#include "level_flow/tutorials/TutorialBase.h"
#include "level_flow/tutorials/TutorialSequenceController.h"
#include "gameplay/tutorials/TutorialState.h"
#include "level_flow/tutorials/TutorialTiggerController.h"
#include "level_flow/tutorials/TutorialUIManager.h"
#include "ads/FitPositionWithAds.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

using platform::GameObject;
using platform::Vector2;
using platform::Vector3;

// A tutorial the test drives: it counts its starts and finishes when released (or at once).
class ScriptedTutorial : public TutorialBase {
  public:
    int starts = 0;
    // The level-start sequence drops subscribers added before it (see the stale check further
    // down), and this counter is one of them, so completions is read only in a test that runs its
    // tutorial without a controller.
    int completions = 0;
    bool finishAtOnce = false;
    // A one-use latch: setting it lets the waiting run go on at its next check, and the run clears
    // it again, so a restarted tutorial waits afresh.
    bool release = false;

    // The counter subscribes once per component, not once per run, so several runs of the same
    // tutorial add up in completions.
    void Awake() override {
        TutorialBase::Awake();
        OnTutorialComplete.Add(countCompletion);
    }
    platform::Routine RunTutorial() override {
        ++starts;
        if (!finishAtOnce) {
            // The wait is a named local, so it and its predicate live in the coroutine frame until
            // the run resumes. The predicate reads release through this on each check, which lets
            // a test set the flag between frames.
            platform::WaitUntil released{[this] { return release; }};
            co_await released;
        }
        // Cleared before Finish, because Finish raises OnTutorialComplete and a handler may start
        // a tutorial inside that call; a release left true would end such a new run without
        // waiting.
        release = false;
        Finish();
    }

  private:
    EventManager::Callback countCompletion{[this] { ++completions; }};
};

class TutorialFrameworkTest : public ::testing::Test {
  protected:
    // Built before SetUp runs and destroyed after TearDown, so the wiring outlives the engine and
    // the objects living in it.
    gameplay_test::ScopedGameplayWiring wiring;
    void SetUp() override {
        platform::Input::Reset();
        engine = std::make_unique<platform::Engine>();
        engine->Tick();
        wiring::LevelFlow();  // the text box's place above the banner
    }
    // The tutorial state, the current tutorial and the event table are static and would carry over
    // into the next test. They are cleared first and the engine goes last, so the cleanup runs
    // while the engine still exists.
    void TearDown() override {
        wiring::UnwireLevelFlow();
        TutorialState::Reset();
        TutorialBase::SetCurrentTutorial(nullptr);
        EventManager::Clear();
        // The icon flight test leaves the scale at 0. RunSeconds measures scaled game time, which
        // would then stand still.
        platform::Time::SetTimeScale(1.f);
        platform::Input::Reset();
        engine.reset();
    }

    ScriptedTutorial* AddTutorial(const std::string& name) {
        return GameObject::Create(name)->AddComponent<ScriptedTutorial>();
    }
    // A controller whose watches read nothing of the game (no watch runs: every switch is off).
    TutorialSequenceController* AddController() {
        auto* controller = GameObject::Create("Tutorials")->AddComponent<TutorialSequenceController>();
        // Starting a level's sequence also starts the booster watches whose switch is on. With
        // every switch off, a sequence test sees only the starts its own steps cause.
        controller->probe.switchOn = [](const std::string&) { return false; };
        // Each sequence start turns the hint pulses off even when no watch runs, so this hook
        // needs a body although the tests using it ignore the result.
        controller->probe.setHintPulse = [](BoosterType, bool) {};
        return controller;
    }
    // Runs frames until the game time has advanced by at least seconds.
    void RunSeconds(float seconds) {
        // The end is fixed on the game clock and checked per frame, so the run can overshoot by up
        // to a frame. Choose durations that are not within a frame of the limit being tested.
        const float end = platform::Time::time() + seconds;
        // The frame cap turns a clock that stands still into a failure instead of an endless loop.
        // A failed ASSERT here leaves only this helper; the calling test carries on.
        ASSERT_TRUE(engine->RunUntil([end] { return platform::Time::time() >= end; }, 100000));
    }

    std::unique_ptr<platform::Engine> engine;
};

// ------------------------------------------------------------------ the ruvi gate

TEST_F(TutorialFrameworkTest, TheGateLetsThroughOnlyTheExpectedPieceAndGesture) {
    RuviPart* expected = GameObject::Create("Expected")->AddComponent<RuviPart>();
    RuviPart* other = GameObject::Create("Other")->AddComponent<RuviPart>();
    using Mode = TutorialState::InteractionMode;
    struct Case {
        const char* name;
        std::function<void()> arrange;
        bool tapExpected, holdExpected, tapOther, holdOther;
    };
    // Each row arranges the gate and then gives four answers: tap and hold on the expected piece,
    // then tap and hold on the other one. Being active with no piece set refuses all four, while
    // being inactive allows all four.
    const std::vector<Case> cases = {
        {"no restriction", [] {}, true, true, true, true},
        {"active without a piece", [] { TutorialState::SetIsActive(true); }, false, false, false, false},
        {"tap on the piece", [&] { TutorialState::Expect(expected, Mode::Tap); }, true, false, false, false},
        {"hold on the piece", [&] { TutorialState::Expect(expected, Mode::Hold); }, false, true, false, false},
        {"piece and mode set apart",
         [&] {
             TutorialState::SetIsActive(true);
             TutorialState::SetExpectedPart(expected);
             TutorialState::SetInteractionMode(Mode::Hold);
         },
         false, true, false, false},
        {"reset after a restriction",
         [&] {
             TutorialState::Expect(expected, Mode::Hold);
             TutorialState::Reset();
         },
         true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the restriction of one row would leak into the next; the "no restriction"
        // row arranges nothing and relies on it entirely.
        TutorialState::Reset();
        c.arrange();
        EXPECT_EQ(TutorialState::CanTap(expected), c.tapExpected);
        EXPECT_EQ(TutorialState::CanHold(expected), c.holdExpected);
        EXPECT_EQ(TutorialState::CanTap(other), c.tapOther);
        EXPECT_EQ(TutorialState::CanHold(other), c.holdOther);
        // Fails only if a null piece may be tapped while a restriction is active. With the gate
        // inactive the answer for null is left open.
        EXPECT_FALSE(TutorialState::CanTap(nullptr) && TutorialState::IsActive());
    }
    // A restriction whose piece has gone still refuses everything: the tutorial waits on.
    TutorialState::Expect(expected, Mode::Tap);
    // The gate stays active after its piece is destroyed, and ExpectedPart then reads as null.
    // That is the same state as the "active without a piece" row, so the other piece is refused
    // too.
    platform::Object::DestroyImmediate(&expected->gameObject());
    EXPECT_EQ(TutorialState::ExpectedPart(), nullptr);
    EXPECT_FALSE(TutorialState::CanTap(other));
    TutorialState::Reset();
    EXPECT_EQ(TutorialState::Mode(), Mode::Tap);
    EXPECT_FALSE(TutorialState::IsActive());
}

// ------------------------------------------------------------------ the event table

struct Listener {
    // Listeners share one log, so the order of names in it is the order of the calls. The log must
    // outlive every raise that can reach them.
    std::vector<std::string>* log;
    std::string name;
    void Fire() { log->push_back(name); }
};

TEST_F(TutorialFrameworkTest, EventTableCallsInOrderAndRemovesByTargetAndOperation) {
    std::vector<std::string> log;
    Listener a{&log, "a"}, b{&log, "b"};
    EventManager::AddListener("E", EventManager::Callback(&a, &Listener::Fire));
    EventManager::AddListener("E", EventManager::Callback(&b, &Listener::Fire));
    EventManager::AddListener("Other", EventManager::Callback(&a, &Listener::Fire));
    EventManager::Trigger("E");
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));

    // An equal callback (same object, same operation) goes; another object's stays.
    log.clear();
    // This callback is built anew and is not the one registered above; it matches because it has
    // the same object and operation. The removal covers one event name only, so the registration
    // of a under "Other" stays.
    EventManager::RemoveListener("E", EventManager::Callback(&a, &Listener::Fire));
    // Removing under a name with no registrations must do nothing. The listener b is registered
    // under "E", and the next raise shows it still there.
    EventManager::RemoveListener("Missing", EventManager::Callback(&b, &Listener::Fire));
    EventManager::Trigger("E");
    EXPECT_EQ(log, (std::vector<std::string>{"b"}));
    EXPECT_EQ(EventManager::ListenerCount("Other"), 1u);

    // Nobody registered: nothing happens.
    log.clear();
    EventManager::Trigger("Nobody");
    EXPECT_TRUE(log.empty());

    // A callback that removes itself still lets this raise reach the others, and is gone next time.
    log.clear();
    // The callback has to name itself to be removed, so it sits behind a shared pointer and
    // captures only a weak one; a strong capture would form a cycle and never be freed. The local
    // pointer keeps it alive through both raises.
    auto self = std::make_shared<EventManager::Callback>();
    *self = EventManager::Callback([&log, self = std::weak_ptr<EventManager::Callback>(self)] {
        log.push_back("once");
        if (auto held = self.lock()) EventManager::RemoveListener("Self", *held);
    });
    EventManager::AddListener("Self", *self);
    EventManager::AddListener("Self", EventManager::Callback(&b, &Listener::Fire));
    // The first raise logs "once" and then "b", although the first listener leaves the table
    // midway. The second logs only "b", which gives once, b, b.
    EventManager::Trigger("Self");
    EventManager::Trigger("Self");
    EXPECT_EQ(log, (std::vector<std::string>{"once", "b", "b"}));
}

// ------------------------------------------------------------------ the level's sequence

TEST_F(TutorialFrameworkTest, LevelStartStepsRunInOrderEachAPauseAfterThePrevious) {
    TutorialSequenceController* controller = AddController();
    ScriptedTutorial* first = AddTutorial("First");
    ScriptedTutorial* second = AddTutorial("Second");
    ScriptedTutorial* elsewhere = AddTutorial("OtherLevel");
    // The step for level 2 is listed first on purpose: starting level 1 must pass over it and keep
    // the order of the two steps left, so LevelStartSteps holds first and then second.
    controller->steps = {{2, elsewhere, TutorialTrigger::OnLevelStart, ""},
                         {1, first, TutorialTrigger::OnLevelStart, ""},
                         {1, second, TutorialTrigger::OnLevelStart, ""}};
    // A subscriber from before the sequence is dropped.
    int stale = 0;
    first->OnTutorialComplete.Add(EventManager::Callback([&stale] { ++stale; }));

    controller->StartSequenceForLevel(1);
    ASSERT_EQ(controller->LevelStartSteps().size(), 2u);
    EXPECT_EQ(first->starts, 1) << "the first step starts at once";
    EXPECT_EQ(TutorialBase::CurrentTutorial(), first);
    EXPECT_EQ(second->starts, 0);

    // The waiting run notices the flag in the next frame and finishes there, so the time read
    // after the tick is the moment the pause before the second step begins.
    first->release = true;
    engine->Tick();
    EXPECT_EQ(TutorialBase::CurrentTutorial(), nullptr);
    EXPECT_EQ(stale, 0);
    const float finishedAt = platform::Time::time();
    // Must stay shorter than transitionDelay, or the check that the second step has not begun
    // would fail.
    RunSeconds(0.2f);
    EXPECT_EQ(second->starts, 0) << "the next step waits transitionDelay";
    ASSERT_TRUE(engine->RunUntil([&] { return second->starts == 1; }, 60));
    // The start and the finish are each seen only at a frame's end, so two frames of 1/60 s are
    // allowed around the delay.
    EXPECT_NEAR(platform::Time::time() - finishedAt, controller->transitionDelay, 2.f / 60.f);
    EXPECT_EQ(elsewhere->starts, 0);

    // A retry starts the level's tutorials again, once each.
    second->release = true;
    engine->Tick();
    // A retry follows the order of a level load: drop what the last start registered, then start
    // again. The second tutorial was released and finished just before, so nothing is running at
    // this point.
    controller->DropLevelRegistrations();
    controller->StartSequenceForLevel(1);
    EXPECT_EQ(first->starts, 2);
    first->release = true;
    // Long enough for the first run to see its release, finish, wait out transitionDelay and start
    // the second. A total of exactly 2 also rules out a leftover chain from the first start firing
    // beside the new one.
    RunSeconds(1.f);
    EXPECT_EQ(second->starts, 2);
}

TEST_F(TutorialFrameworkTest, ACustomEventStartsItsTutorialInsideTheTriggerOnce) {
    TutorialSequenceController* controller = AddController();
    ScriptedTutorial* tutorial = AddTutorial("CleanTutorial");
    ScriptedTutorial* unnamed = AddTutorial("Unnamed");
    // The second step has no event name. Such a step must register nothing, which the listener
    // count for the empty name confirms at the end.
    controller->steps = {{8, tutorial, TutorialTrigger::OnCustomEvent, "CleanBoosterTut"},
                         {8, unnamed, TutorialTrigger::OnCustomEvent, ""}};
    controller->StartSequenceForLevel(8);
    EXPECT_EQ(tutorial->starts, 0);

    EventManager::Trigger("CleanBoosterTut");
    EXPECT_EQ(tutorial->starts, 1) << "started before Trigger returned";
    EXPECT_EQ(TutorialBase::CurrentTutorial(), tutorial);
    // The run is ended before the event fires again, so a tutorial still in progress cannot be the
    // reason why the second raise starts nothing.
    tutorial->release = true;
    engine->Tick();
    EventManager::Trigger("CleanBoosterTut");
    EXPECT_EQ(tutorial->starts, 1) << "the registration went on the first fire";
    EXPECT_EQ(unnamed->starts, 0);
    EXPECT_EQ(EventManager::ListenerCount(""), 0u);
}

// The fault mended: registrations made for a level used to outlive it.
TEST_F(TutorialFrameworkTest, CustomEventRegistrationsDoNotOutliveTheirLevel) {
    TutorialSequenceController* controller = AddController();
    ScriptedTutorial* tutorial = AddTutorial("CleanTutorial");
    // Each start completes inside Trigger, so no run is left to hold back the next raise and the
    // number of starts depends on the registrations alone.
    tutorial->finishAtOnce = true;
    controller->steps = {{8, tutorial, TutorialTrigger::OnCustomEvent, "CleanBoosterTut"}};
    struct Case {
        const char* name;
        std::function<void()> between;  // after level 8 started, before the event fires
        int expectedStarts;
    };
    // Restarting level 8 must leave one registration, with or without a drop before it. Moving to
    // level 9, or dropping with no new start, must leave none.
    const std::vector<Case> cases = {
        {"a retry of the level", [&] {
             controller->DropLevelRegistrations();
             controller->StartSequenceForLevel(8);
         }, 1},
        {"a second start without a load", [&] { controller->StartSequenceForLevel(8); }, 1},
        {"the next level", [&] {
             controller->DropLevelRegistrations();
             controller->StartSequenceForLevel(9);
         }, 0},
        {"a level load, its intro still playing", [&] { controller->DropLevelRegistrations(); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tutorial->starts = 0;
        controller->StartSequenceForLevel(8);
        c.between();
        // The event is raised twice so that the count catches both faults: a lost registration
        // gives 0, and one that is doubled or survives its first fire gives 2 where 1 is expected.
        EventManager::Trigger("CleanBoosterTut");
        EventManager::Trigger("CleanBoosterTut");
        EXPECT_EQ(tutorial->starts, c.expectedStarts);
        controller->DropLevelRegistrations();
        EXPECT_EQ(EventManager::ListenerCount("CleanBoosterTut"), 0u);
    }
    // The controller's end takes its registrations with it.
    controller->StartSequenceForLevel(8);
    // No drop is called here. Destroying the controller must itself remove the callback, which
    // would otherwise point at an object that is gone.
    platform::Object::DestroyImmediate(&controller->gameObject());
    EXPECT_EQ(EventManager::ListenerCount("CleanBoosterTut"), 0u);
}

TEST_F(TutorialFrameworkTest, TheTriggerComponentStartsItsTutorialOnceAndLeavesNoRegistration) {
    ScriptedTutorial* tutorial = AddTutorial("Tutorial");
    tutorial->finishAtOnce = true;
    auto* trigger = GameObject::Create("Trigger")->AddComponent<TutorialTiggerController>();
    // The fields are filled in after AddComponent but before the first tick, and the listener
    // count is read after that tick, so the component registers with its final mode and event
    // name.
    trigger->tutorial = tutorial;
    trigger->triggerMode = TutorialSingleTriggerMode::OnCustomEvent;
    trigger->customEventName = "Go";
    engine->Tick();
    EXPECT_EQ(EventManager::ListenerCount("Go"), 1u);
    EventManager::Trigger("Go");
    EventManager::Trigger("Go");
    // The once-only rule covers both ways in: after the event has fired, a manual trigger starts
    // nothing more.
    trigger->TriggerManually();
    EXPECT_EQ(tutorial->starts, 1);
    EXPECT_EQ(EventManager::ListenerCount("Go"), 0u);

    auto* waiting = GameObject::Create("Waiting")->AddComponent<TutorialTiggerController>();
    waiting->tutorial = tutorial;
    waiting->triggerMode = TutorialSingleTriggerMode::OnCustomEvent;
    waiting->customEventName = "Later";
    engine->Tick();
    // The event "Later" is never raised, so the registration is still pending when its owner goes.
    // This is the path the trigger above did not take, since its own registration went when it
    // fired.
    platform::Object::DestroyImmediate(&waiting->gameObject());
    EXPECT_EQ(EventManager::ListenerCount("Later"), 0u) << "a destroyed trigger leaves no dangling callback";
}

// ------------------------------------------------------------------ the booster watches

// A game the watch reads, counting its ticks (one gameTakesInput call per tick).
struct FakeGame {
    int ticks = 0;
    bool takesInput = true;
    bool shown = false;
    bool tutorialSituation = false;
    bool hintSituation = false;
    bool canUse = true;
    std::map<std::string, bool> switches{{"knit_picker", true}, {"paint_brush", true}};
    std::vector<std::pair<BoosterType, bool>> pulses;

    // The hooks read this object's fields at call time, so a test can change a flag between ticks.
    // They hold its address: it must not move, and must outlive the controller. As a fixture
    // member it is destroyed after TearDown has ended the engine.
    void Attach(TutorialSequenceController& controller) {
        auto& p = controller.probe;
        p.gameTakesInput = [this] {
            // Every running watch would add to this count, so Ticks measures properly only while a
            // single watch runs.
            ++ticks;
            return takesInput;
        };
        p.isTutShown = [this](BoosterType) { return shown; };
        p.tutorialSituation = [this](BoosterType) { return tutorialSituation; };
        p.hintSituation = [this](BoosterType) { return hintSituation; };
        p.canUseBooster = [this](BoosterType) { return canUse; };
        p.setHintPulse = [this](BoosterType type, bool on) { pulses.emplace_back(type, on); };
        // A key missing from the map is inserted as false, so an unknown switch reads as off.
        p.switchOn = [this](const std::string& key) { return switches[key]; };
    }
};

class BoosterWatchTest : public TutorialFrameworkTest {
  protected:
    void SetUp() override {
        TutorialFrameworkTest::SetUp();
        // AddController fills in its own inert hooks first and Attach then replaces them, so the
        // order of these two lines matters.
        controller = AddController();
        game.Attach(*controller);
        knitPicker = AddTutorial("KnitPickerTutorial");
        controller->knitPickerTutorial = knitPicker;
        // Only the knit picker is watched here; the paint brush runs the same routine.
        game.switches["paint_brush"] = false;
    }
    // Runs until the watch has ticked n more times.
    void Ticks(int n) {
        // A tick is half a second, or 30 frames at 60 a second. The cap of n * 40 + 40 leaves room
        // for that: 80 frames for one tick, 440 for ten.
        const int target = game.ticks + n;
        ASSERT_TRUE(engine->RunUntil([&] { return game.ticks >= target; }, n * 40 + 40));
    }

    FakeGame game;
    TutorialSequenceController* controller = nullptr;
    ScriptedTutorial* knitPicker = nullptr;
};

TEST_F(BoosterWatchTest, TheTutorialStartsAfterTheSituationHeldForItsDelay) {
    // One entry per tick: whether the situation holds; the tick on which the tutorial starts (0: never).
    struct Case {
        const char* name;
        std::vector<bool> situation;
        int startTick;
        bool takesInput = true;
    };
    // At half a second a tick, the 2 s delay needs four ticks in a row. In the second row ticks 1
    // to 3 count, tick 4 clears them and ticks 5 to 8 make four, so the start falls on tick 8. The
    // third row never has more than three together.
    const std::vector<Case> cases = {
        {"four consecutive ticks make 2 s", {true, true, true, true, true}, 4},
        {"one failed tick starts the count again", {true, true, true, false, true, true, true, true}, 8},
        {"never reached", {true, true, true, false, true, true, true}, 0},
        {"the level takes no input", {true, true, true, true, true, true}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        knitPicker->starts = 0;
        game.takesInput = c.takesInput;
        // Set before the sequence starts, so a reading taken at the start sees this row's first
        // entry and not the last one of the row before.
        game.tutorialSituation = c.situation[0];
        controller->StartSequenceForLevel(20);
        ASSERT_TRUE(controller->KnitPickerWatch().IsRunning());
        EXPECT_FALSE(controller->PaintBrushWatch().IsRunning()) << "its switch is off";
        int startedOn = 0;
        for (size_t i = 0; i < c.situation.size(); ++i) {
            game.tutorialSituation = c.situation[i];
            Ticks(1);
            // Records the first tick after which a start is seen, counted from 1. The first row
            // goes on for a fifth tick while the tutorial runs, which is where a second start
            // would show.
            if (knitPicker->starts > 0 && startedOn == 0) startedOn = static_cast<int>(i) + 1;
        }
        EXPECT_EQ(startedOn, c.startTick);
        EXPECT_LE(knitPicker->starts, 1) << "a running tutorial holds the watch back";
        knitPicker->release = true;
        engine->Tick();
        // No row may inherit a running tutorial, since that would hold back the next row's watch.
        TutorialBase::SetCurrentTutorial(nullptr);
    }
}

TEST_F(BoosterWatchTest, NeverStartsWhileAnotherTutorialRuns) {
    ScriptedTutorial* other = AddTutorial("Other");
    other->StartTutorial();
    game.tutorialSituation = true;
    controller->StartSequenceForLevel(20);
    // Ten ticks are 5 s, well past the 2 s delay, so only the other tutorial can be what holds the
    // start back.
    Ticks(10);
    EXPECT_EQ(knitPicker->starts, 0);
    other->release = true;
    // Four free ticks are needed once the other tutorial has ended; the fifth is spare.
    Ticks(5);
    EXPECT_EQ(knitPicker->starts, 1) << "counted from the first tick without a tutorial";
}

TEST_F(BoosterWatchTest, OnceShownTheButtonPulsesAfterTheHintDelayAndOnlyOnChange) {
    game.shown = true;
    game.hintSituation = true;
    controller->StartSequenceForLevel(20);
    // The restart turns the pulse off first.
    ASSERT_EQ(game.pulses.size(), 2u);
    // Drops the two off calls made by the restart, so the indices below count only what the watch
    // itself switches.
    game.pulses.clear();
    Ticks(9);
    EXPECT_TRUE(game.pulses.empty()) << "4.5 s is below the 5 s hint delay";
    Ticks(1);
    ASSERT_EQ(game.pulses.size(), 1u);
    EXPECT_EQ(game.pulses[0], std::make_pair(BoosterType::KnitPicker, true));
    Ticks(4);
    EXPECT_EQ(game.pulses.size(), 1u) << "switched only on change";
    // Losing the use of the booster turns the pulse off at the next tick but does not clear the
    // held time. That is why a single tick brings it back below, not another ten.
    game.canUse = false;
    Ticks(1);
    ASSERT_EQ(game.pulses.size(), 2u);
    EXPECT_FALSE(game.pulses[1].second);
    game.canUse = true;
    Ticks(1);
    EXPECT_TRUE(game.pulses.back().second) << "the held time kept counting";
    game.hintSituation = false;
    Ticks(1);
    EXPECT_FALSE(game.pulses.back().second);
    EXPECT_EQ(knitPicker->starts, 0) << "a shown booster never starts its tutorial";
}

TEST_F(BoosterWatchTest, TheShownFlagChangingStartsTheHeldTimeAgain) {
    game.tutorialSituation = true;
    game.hintSituation = true;
    knitPicker->finishAtOnce = true;
    controller->StartSequenceForLevel(20);
    // Three ticks are 1.5 s, short of the 2 s that would start the tutorial, so the flag changes
    // while time is already held.
    Ticks(3);
    game.shown = true;  // marked elsewhere (the buy-booster popup's introduction)
    // Had the earlier ticks still counted, 3 + 9 would make 6 s and the pulse would be on by now.
    // Counted from the change it is 4.5 s, and the tenth tick reaches the 5 s hint delay.
    Ticks(9);
    EXPECT_TRUE(game.pulses.size() == 2u) << "only the restart's two offs: 4.5 s since the change";
    Ticks(1);
    EXPECT_TRUE(game.pulses.back().second);
}

TEST_F(BoosterWatchTest, NoWatchWithoutItsTutorialOrWithItsSwitchOff) {
    // Each condition is tested on its own: here the paint brush has its switch on but no tutorial,
    // and further down the knit picker has its tutorial but its switch off.
    controller->paintBrushTutorial = nullptr;
    game.switches["paint_brush"] = true;
    controller->StartSequenceForLevel(1);
    EXPECT_TRUE(controller->KnitPickerWatch().IsRunning()) << "a level without steps still watches";
    EXPECT_FALSE(controller->PaintBrushWatch().IsRunning());
    game.switches["knit_picker"] = false;
    // The knit picker's watch is still running from the start above. Starting again must stop it,
    // not merely refrain from adding another.
    controller->StartSequenceForLevel(1);
    EXPECT_FALSE(controller->KnitPickerWatch().IsRunning());
}

// ------------------------------------------------------------------ a tutorial's run

TEST_F(TutorialFrameworkTest, ARunEndsOnceAndAGoneTutorialIsNone) {
    ScriptedTutorial* tutorial = AddTutorial("Tutorial");
    tutorial->StartTutorial();
    // Called from outside while the routine is still waiting for its release, so the run ends
    // without its own Finish having been reached.
    tutorial->Finish();
    tutorial->Finish();
    EXPECT_EQ(tutorial->completions, 1) << "a second Finish of the run raises nothing";
    EXPECT_EQ(TutorialBase::CurrentTutorial(), nullptr);

    // Stopped before its Finish (its object deactivated): it is no longer the running one.
    TutorialState::SetIsActive(true);
    tutorial->StartTutorial();
    tutorial->gameObject().SetActive(false);
    EXPECT_EQ(TutorialBase::CurrentTutorial(), nullptr);
    EXPECT_FALSE(TutorialState::IsActive()) << "its input restriction went with it";
    // The 1 is left from the first run; this second run was stopped and adds nothing.
    EXPECT_EQ(tutorial->completions, 1) << "nothing chains on a tutorial that did not complete";

    // Its level scene ended: a destroyed tutorial reads as none.
    ScriptedTutorial* other = AddTutorial("Other");
    other->StartTutorial();
    // No frame runs between this call and the check, so the current tutorial must read as none at
    // once.
    platform::Object::Destroy(&other->gameObject());
    EXPECT_EQ(TutorialBase::CurrentTutorial(), nullptr);
}

class FreshTapTutorial : public TutorialBase {
  public:
    bool tapped = false;
    platform::Routine RunTutorial() override {
        co_await WaitForFreshTap();
        tapped = true;
        Finish();
    }
};

TEST_F(TutorialFrameworkTest, AFreshTapIgnoresTheTouchHeldWhenItBegins) {
    auto* tutorial = GameObject::Create("Fresh")->AddComponent<FreshTapTutorial>();
    platform::Input::TouchDown(0, {100, 100});
    // The tick makes the finger an already held touch before the tutorial begins, which is the
    // situation of a player still pressing from the step before.
    engine->Tick();
    tutorial->StartTutorial();
    engine->RunFrames(10);
    EXPECT_FALSE(tutorial->tapped) << "the finger already down does not count";
    platform::Input::TouchUp(0);
    // Lifting the old finger only arms the wait and must not itself count as the tap.
    engine->RunFrames(3);
    EXPECT_FALSE(tutorial->tapped);
    platform::Input::TouchDown(0, {200, 200});
    engine->RunFrames(2);
    // The second finger is still down here, so the tap counts on the press and not on the release.
    EXPECT_TRUE(tutorial->tapped);
}

// ------------------------------------------------------------------ the overlay

TEST_F(TutorialFrameworkTest, TheTextBoxHidesThenGrowsAtItsPlace) {
    TutorialUIManager* ui = TutorialUIManager::Build();
    ASSERT_EQ(TutorialUIManager::Instance(), ui);
    ui->ShowCanvas();
    GameObject* box = ui->popupBox.Get();
    // The first flag picks the high place and the second asks for the effect, as the later calls
    // with the low place show.
    ui->ShowTextBox("Tap the piece", true, true);
    EXPECT_FALSE(box->activeSelf());
    RunSeconds(0.05f);
    EXPECT_FALSE(box->activeSelf()) << "hidden for 0.1 s";
    // 0.05 s and 0.07 s make 0.12 s, just past the hidden 0.1 s, so the box is caught visible but
    // not yet at full size.
    RunSeconds(0.07f);
    ASSERT_TRUE(box->activeSelf());
    EXPECT_EQ(ui->popupText->text(), "Tap the piece");
    EXPECT_LT(box->transform().localScale().x, 1.f);
    auto* fit = ui->textboxPosHigh->GetComponent<FitPositionWithAds>();
    ASSERT_NE(fit, nullptr);
    EXPECT_EQ(box->transform().position(), ui->textboxPosHigh->position());
    RunSeconds(0.2f);
    EXPECT_FLOAT_EQ(box->transform().localScale().x, 1.f);

    // A new text box replaces the one still under way; without the effect it just shows, low.
    ui->ShowTextBox("first", false, true);
    ui->ShowTextBox("second", false, false);
    EXPECT_TRUE(box->activeSelf());
    EXPECT_FALSE(ui->IsTextBoxRoutineRunning());
    // Outlasts the 0.1 s hidden phase, so a routine left over from "first" would have had time to
    // bring its own text back.
    RunSeconds(0.2f);
    EXPECT_EQ(ui->popupText->text(), "second");
    EXPECT_EQ(box->transform().position(), ui->textboxPosLow->position());
}

TEST_F(TutorialFrameworkTest, PointersGoUnderTheContainerAndClearWithoutBeingDestroyed) {
    TutorialUIManager* ui = TutorialUIManager::Build();
    // TearDown does not clear the template registry, so the check keeps a repeated run in the same
    // process from registering the name twice.
    if (!platform::Templates::Has("Tests/TutorialPointer"))
        platform::Templates::Register(
            "Tests/TutorialPointer", [](GameObject& root) { root.AddComponent<platform::Image>(); },
            platform::Templates::TransformOf<platform::RectTransform>());
    GameObject* pointerTemplate = platform::Resources::Load<GameObject>("Tests/TutorialPointer");
    ASSERT_NE(pointerTemplate, nullptr);

    GameObject* target = UiTemplate::Child(*ui->tutorialCanvas.Get(), "Target", {120, -40}, {50, 50});
    GameObject* pointer =
        ui->SpawnPointerUI(pointerTemplate, target->transform().position(), {10, 20}, /*bottomAnchor=*/true);
    ASSERT_NE(pointer, nullptr);
    EXPECT_EQ(pointer->transform().parent(), ui->pointerContainer.Get());
    EXPECT_FALSE(pointer->GetComponent<platform::Image>()->raycastTarget()) << "the touch goes to what it points at";
    // Asking for the bottom anchor changes the container itself, not the pointer: both anchor and
    // pivot go to its bottom centre.
    EXPECT_EQ(ui->pointerContainer->anchorMin(), Vector2(0.5f, 0.f));
    EXPECT_EQ(ui->pointerContainer->pivot(), Vector2(0.5f, 0.f));
    // At the target, then moved by the offset.
    const Vector3 at = pointer->transform().position();
    // Taking the offset of 10 and 20 off again should bring the pointer back over the target,
    // which checks the offset without working out canvas coordinates by hand.
    pointer->GetComponent<platform::RectTransform>()->SetAnchoredPosition(
        pointer->GetComponent<platform::RectTransform>()->anchoredPosition() - Vector2{10, 20});
    EXPECT_NEAR(pointer->transform().position().x, target->transform().position().x, 1e-3f);
    EXPECT_NE(at, target->transform().position());

    EXPECT_EQ(ui->SpawnPointerUI(nullptr, {}, {}, false), nullptr);
    ui->ClearPointer();
    EXPECT_FALSE(pointer->activeSelf());
    // One child also shows that the call with a null template added nothing.
    EXPECT_EQ(ui->pointerContainer->childCount(), 1) << "cleared, not destroyed";

    // The request is made while the canvas is hidden and is remembered: showing the canvas is
    // enough to make the block take effect.
    ui->BlockInput(true);
    EXPECT_FALSE(ui->IsInputBlocked()) << "a hidden overlay swallows nothing";
    ui->ShowCanvas();
    EXPECT_TRUE(ui->IsInputBlocked());
    ui->BlockInput(false);
    EXPECT_FALSE(ui->IsInputBlocked());
}

// Adds nothing of its own; it only gives the flight's coroutine a component to run on.
class FlyHost : public platform::Behaviour {};

TEST_F(TutorialFrameworkTest, TheIconFliesOnUnscaledTimeAndLandsExactlyOnTheButton) {
    TutorialUIManager* ui = TutorialUIManager::Build();
    ui->ShowCanvas();
    GameObject* iconObject = UiTemplate::Child(ui->boosterTutContainer->gameObject(), "Icon", {0, 0}, {160, 160});
    auto* icon = iconObject->AddComponent<platform::Image>();

    GameObject* hud = GameObject::CreateWith<platform::RectTransform>("Hud");
    hud->AddComponent<platform::Canvas>();
    GameObject* buttonObject = UiTemplate::Child(*hud, "Button", {300, -700}, {200, 200});
    GameObject* buttonIcon = UiTemplate::Child(*buttonObject, "Icon", {0, 0}, {120, 120});
    // The button wakes once its icon is set, as its template has it.
    buttonObject->SetActive(false);
    auto* button = buttonObject->AddComponent<BoosterItem>();
    button->iconActive = buttonIcon->AddComponent<platform::Image>();
    buttonObject->SetActive(true);
    engine->Tick();
    ASSERT_NE(button->IconRectTransform(), nullptr);

    // Button and icon hang under different parents, so the landing point is converted into the
    // icon container's own space, the space in which the icon's anchored position is compared
    // afterwards.
    const Vector2 end = TutorialUIManager::ToLocalInContainer(button->IconRectTransform(),
                                                              ui->boosterTutContainer.Get());
    // The game is paused: the flight still runs on real time.
    platform::Time::SetTimeScale(0.f);
    bool landed = false;
    auto* host = GameObject::Create("Host")->AddComponent<FlyHost>();
    // The lambda captures nothing and takes all it needs as parameters, which are copied into the
    // coroutine frame. Captures would stay in the lambda object and be read from there after each
    // suspension.
    auto fly = [](TutorialUIManager* manager, platform::Image* image, BoosterItem* item, bool* done) -> platform::Routine {
        co_await manager->DoAnimFlyIcon(image, item);
        *done = true;
    };
    host->StartCoroutine(fly(ui, icon, button, &landed));
    // Counted in frames, 300 of them, because RunSeconds would never finish with the time scale at
    // 0.
    ASSERT_TRUE(engine->RunUntil([&] { return landed; }, 60 * 5));
    const Vector2 at = UiTemplate::RectOf(*iconObject)->anchoredPosition();
    EXPECT_FLOAT_EQ(at.x, end.x);
    EXPECT_FLOAT_EQ(at.y, end.y);
    // The icon shrinks to the button's icon size: 120 / 160 = 0.75.
    EXPECT_NEAR(iconObject->transform().localScale().x, 0.75f, 1e-4f);
    EXPECT_TRUE(iconObject->activeSelf());

    // A missing icon or button ends the routine at once.
    bool none = false;
    host->StartCoroutine(fly(ui, nullptr, button, &none));
    // No tick runs in between, so the routine must end inside StartCoroutine itself.
    EXPECT_TRUE(none);
}

}  // namespace
