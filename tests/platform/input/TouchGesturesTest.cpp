/*
 * Feeds synthetic touches and mouse input into a running Engine and checks what the gesture hub,
 * the pinch components and the primary pointer make of them. Input calls take effect in the
 * following tick, so a test queues input, ticks, then reads the events or finger state. The hub's
 * events and hit test are static and outlive a single test, which is why the fixture clears them
 * on teardown. Handlers record events in a trace whose order is part of what is checked. The pinch
 * tests build on the same fixture; the last tests set up an engine of their own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/input/Input.h"
#include "platform/input/PinchScale.h"
#include "platform/input/Pointer.h"
#include "platform/input/TouchGestures.h"

using namespace platform;

namespace {

// Writes every finger event as "kind:index" in the order raised.
class GestureTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The engine member already exists when this runs, so the object is created inside a live
        // engine.
        hub = GameObject::Create("gestures")->AddComponent<TouchGestures>();
        auto note = [this](const char* kind) {
            // The delegates capture this and are stored in static events, so they must not outlive
            // the fixture.
            return Delegate<Finger*>([this, kind](Finger* f) {
                trace.push_back(std::string(kind) + ":" + std::to_string(f->Index()));
                last = f;
            });
        };
        TouchGestures::OnFingerDown().Add(note("down"));
        TouchGestures::OnFingerUpdate().Add(note("update"));
        TouchGestures::OnFingerHold().Add(note("hold"));
        TouchGestures::OnFingerUp().Add(note("up"));
        TouchGestures::OnFingerTap().Add(note("tap"));
    }
    void TearDown() override {
        TouchGestures::OnFingerDown().Clear();
        TouchGestures::OnFingerUpdate().Clear();
        TouchGestures::OnFingerHold().Clear();
        TouchGestures::OnFingerUp().Clear();
        TouchGestures::OnFingerTap().Clear();
        // An empty function takes the hit test away again, so the next test starts with no
        // interface in the way.
        TouchGestures::SetGuiHitTest({});
    }
    // Clearing first means the result holds the events of this one tick only. The pointer in last
    // is not reset, so it still names the latest finger after a quiet frame.
    std::vector<std::string> Frame() {
        trace.clear();
        engine.Tick();
        return trace;
    }
    int CountOf(const std::string& entry) const {
        int n = 0;
        // The comparison counts as 0 or 1, so n ends up as the number of equal entries.
        for (const auto& t : trace) n += t == entry;
        return n;
    }

    Engine engine;
    TouchGestures* hub = nullptr;
    std::vector<std::string> trace;
    // Null until the first event; a test may read it only after some finger event was raised.
    Finger* last = nullptr;
};

using Trace = std::vector<std::string>;

// Down and up are queued before the same tick, yet they show up in successive frames, so even the
// shortest touch has a down frame and an up frame.
TEST_F(GestureTest, TapGoesDownThenLiftsAsATapAndLeavesTheFrameAfter) {
    Input::TouchDown(0, {100, 200});
    Input::TouchUp(0);
    EXPECT_EQ(Frame(), (Trace{"down:0", "update:0"}));
    Finger* pressed = last;
    EXPECT_TRUE(pressed->Down());
    EXPECT_TRUE(pressed->Set());
    ASSERT_EQ(TouchGestures::Fingers().size(), 1u);

    EXPECT_EQ(Frame(), (Trace{"update:0", "up:0", "tap:0"}));
    EXPECT_EQ(last, pressed) << "the same finger object from down to up";
    EXPECT_TRUE(pressed->Up());
    EXPECT_FALSE(pressed->Set());
    EXPECT_EQ(pressed->TapCount(), 1);
    EXPECT_EQ(TouchGestures::Fingers().size(), 1u) << "still followed in its up frame";
    EXPECT_TRUE(TouchGestures::GetFingers().empty()) << "but no longer held";

    EXPECT_EQ(Frame(), Trace{});
    EXPECT_TRUE(TouchGestures::Fingers().empty());
}

// One press to try and whether it should count as a tap. Time, distance and cancelling are varied
// separately, so a failing case points at one rule.
struct PressCase {
    const char* name;
    int framesHeld;  // frames between the down frame and the lift
    float moveBy;    // pixels moved before lifting
    bool cancel;
    bool tap;
};

TEST_F(GestureTest, OnlyShortStillLiftsAreTaps) {
    const PressCase cases[] = {
        {"quick", 1, 0, false, true},
        {"within the time", 11, 0, false, true},  // 0.2 s at 60 frames a second
        {"too long", 13, 0, false, false},
        {"small move", 2, 90, false, true},
        {"moved away", 2, 150, false, false},
        {"cancelled", 1, 0, true, false},
    };
    int id = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ++id;  // a fresh finger id and a far place each time, so no multi-tap joins them
        Vector2 at{100.f + 300.f * id, 500};
        Input::TouchDown(id, at);
        engine.Tick();
        if (c.moveBy != 0) Input::TouchMove(id, at + Vector2(c.moveBy, 0));
        // The down tick has already run, so framesHeld - 1 more ticks put the lift exactly
        // framesHeld frames after the down. With 11 that is 11/60 = 0.183 s, under the 0.2 s
        // limit; with 13 it is 0.217 s, over it.
        engine.RunFrames(c.framesHeld - 1);
        c.cancel ? Input::TouchCancel(id) : Input::TouchUp(id);
        Frame();
        std::string key = std::to_string(id);
        // A cancelled finger still raises its up event; only the tap is withheld.
        EXPECT_EQ(CountOf("up:" + key), 1);
        EXPECT_EQ(CountOf("tap:" + key), c.tap ? 1 : 0);
        EXPECT_EQ(last->Canceled(), c.cancel);
        // Lets the lifted finger leave the hub before the next case presses.
        engine.RunFrames(20);
    }
}

// The trace is cleared once after the down frame and then grows over both runs, so a count of 1
// after 45 frames also proves that the hold is not repeated each frame.
TEST_F(GestureTest, HoldIsRaisedOnceAfterTheThresholdUnlessTheFingerMovedAway) {
    Input::TouchDown(0, {300, 300});
    engine.Tick();
    trace.clear();
    engine.RunFrames(25);  // 25/60 s: not yet
    EXPECT_EQ(CountOf("hold:0"), 0);
    // 45 frames, or 0.75 s, have now passed since the down frame, so the threshold lies between 25
    // and 45 frames.
    engine.RunFrames(20);
    EXPECT_EQ(CountOf("hold:0"), 1);
    EXPECT_TRUE(last->Held());
    Input::TouchUp(0);
    Frame();
    EXPECT_EQ(CountOf("tap:0"), 0) << "a hold is no tap";

    engine.RunFrames(2);
    Input::TouchDown(1, {300, 300});
    Input::TouchMove(1, {300, 450});
    // Two frames deliver the press and the 150 px move. The second of stillness that follows must
    // not bring a hold, because the finger had already gone too far from its start.
    engine.RunFrames(2);
    trace.clear();
    engine.RunFrames(60);
    EXPECT_EQ(CountOf("hold:1"), 0);
}

TEST_F(GestureTest, QuickTapsNearEachOtherCountUp) {
    auto tapAt = [&](int id, Vector2 at) {
        Input::TouchDown(id, at);
        Input::TouchUp(id);
        // One frame for the down and one for the up, so last is the finger that just tapped and
        // its count is final.
        engine.RunFrames(2);
        return last->TapCount();
    };
    EXPECT_EQ(tapAt(0, {200, 200}), 1);
    EXPECT_EQ(tapAt(0, {210, 205}), 2);
    EXPECT_EQ(tapAt(3, {205, 200}), 3) << "whichever finger taps";
    // Half a second without a tap breaks the series, so the next tap at the same place counts 1
    // again.
    engine.RunFrames(30);
    EXPECT_EQ(tapAt(0, {200, 200}), 1) << "too late to join";
    EXPECT_EQ(tapAt(0, {600, 900}), 1) << "too far to join";
}

// A tap under one hub does not start a double tap under the next, even at the same clock time.
TEST_F(GestureTest, TheNextHubStartsItsTapCountAfresh) {
    Input::TouchDown(0, {200, 200});
    Input::TouchUp(0);
    engine.RunFrames(2);
    ASSERT_EQ(last->TapCount(), 1);
    // The old hub is switched off before the new one is added, since only the first enabled hub
    // steps. No frame runs in between, so the second tap is as near in time and place as one that
    // would count 2 under a single hub.
    hub->gameObject().SetActive(false);
    hub = GameObject::Create("next")->AddComponent<TouchGestures>();
    Input::TouchDown(0, {200, 200});
    Input::TouchUp(0);
    engine.RunFrames(2);
    EXPECT_EQ(last->TapCount(), 1);
}

// With two fingers the events are grouped by type: both downs come before the first update. The
// finger pointers fetched once are read again after later frames and show the new values.
TEST_F(GestureTest, DragReportsDeltasAndEventsGoTypeByTypeOverFingers) {
    Input::TouchDown(0, {100, 100});
    Input::TouchDown(1, {300, 100});
    EXPECT_EQ(Frame(), (Trace{"down:0", "down:1", "update:0", "update:1"}));
    EXPECT_EQ(last->ScreenDelta(), Vector2(0, 0));
    Input::TouchMove(0, {110, 95});
    Input::TouchMove(1, {330, 100});
    Frame();
    auto fingers = TouchGestures::GetFingers();
    ASSERT_EQ(fingers.size(), 2u);
    EXPECT_EQ(fingers[0]->ScreenDelta(), Vector2(10, -5));
    // The shared delta is the average over the fingers: x is (10 + 30) / 2 = 20 and y is (-5 + 0)
    // / 2 = -2.5.
    EXPECT_EQ(Gesture::GetScreenDelta(fingers), Vector2(20, -2.5f));
    Input::TouchMove(0, {140, 95});
    Frame();
    // The swipe delta runs from the start position, 140 - 100 = 40 and 95 - 100 = -5, while
    // ScreenDelta covers the last frame only.
    EXPECT_EQ(fingers[0]->SwipeScreenDelta(), Vector2(40, -5));
    EXPECT_EQ(fingers[0]->StartScreenPosition(), Vector2(100, 100));
    EXPECT_EQ(fingers[1]->ScreenDelta(), Vector2(0, 0)) << "a still finger has no delta";
    // The third argument asks for an exact number of held fingers. With two held and one asked
    // for, the answer is an empty list, not the first finger.
    EXPECT_EQ(TouchGestures::GetFingers(false, false, 1).size(), 0u) << "not exactly one finger";
}

// The mouse finger has index -1, apart from the touch ids used here, and goes through the same
// down, update, up and tap events.
TEST_F(GestureTest, TheMouseIsAFingerWhenNoTouchExists) {
    Input::MouseDown(0, {50, 60});
    EXPECT_EQ(Frame(), (Trace{"down:-1", "update:-1"}));
    Input::MouseMove({70, 60});
    Frame();
    EXPECT_EQ(last->ScreenDelta(), Vector2(20, 0));
    Input::MouseUp(0);
    EXPECT_EQ(Frame(), (Trace{"update:-1", "up:-1", "tap:-1"})) << "20 px in two frames is still a tap";
}

TEST_F(GestureTest, SwitchedOffSourcesEndHeldFingersAsCancelledAndStartNone) {
    Input::TouchDown(0, {100, 100});
    Frame();
    hub->useTouch = false;
    hub->useMouse = false;
    // The finger is still down in the input, but its source is gone, so the hub ends it with an up
    // and no tap.
    EXPECT_EQ(Frame(), (Trace{"update:0", "up:0"}));
    EXPECT_TRUE(last->Canceled());
    Input::TouchUp(0);
    engine.Tick();
    Input::TouchDown(1, {100, 100});
    Input::TouchUp(1);
    Input::MouseDown(0, {1, 1});
    Input::MouseUp(0);
    trace.clear();
    // Four frames are enough for the queued presses to come and go while the sources are off.
    engine.RunFrames(4);
    EXPECT_EQ(trace, Trace{});

    hub->useTouch = true;
    hub->useMouse = true;
    Input::TouchDown(2, {10, 10});
    // Only the new touch appears; nothing pressed during the off time is made up for later.
    EXPECT_EQ(Frame(), (Trace{"down:2", "update:2"}));
}

TEST_F(GestureTest, FingersAnswerTheInstalledUserInterfaceHitTest) {
    TouchGestures::SetGuiHitTest([](Vector2 p) { return p.x < 100; });
    Input::TouchDown(0, {50, 50});
    Input::TouchDown(1, {500, 50});
    engine.Tick();
    auto all = TouchGestures::GetFingers();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_TRUE(all[0]->StartedOverGui());
    EXPECT_TRUE(all[0]->IsOverGui());
    EXPECT_FALSE(all[1]->IsOverGui());
    // The first argument leaves out fingers that started over the interface, so one of the two
    // remains.
    EXPECT_EQ(TouchGestures::GetFingers(true).size(), 1u);

    Input::TouchMove(0, {400, 50});
    engine.Tick();
    EXPECT_TRUE(all[0]->StartedOverGui());
    EXPECT_FALSE(all[0]->IsOverGui()) << "asked again at the new position";
    EXPECT_EQ(TouchGestures::GetFingers(true).size(), 1u);
    // The second argument goes by where the fingers are now. Finger 0 has moved off the interface,
    // so both are returned, although the start filter above still drops it.
    EXPECT_EQ(TouchGestures::GetFingers(false, true).size(), 2u);
}

// A second hub is allowed but only warns and waits. Disabling the first hands over at once,
// without a tick, and the held touch is not taken along because its down frame was never seen by
// the new hub.
TEST_F(GestureTest, OnlyTheFirstEnabledHubStepsAndNoHubMeansNoFingers) {
    ScopedLogCapture log;
    auto* second = GameObject::Create("second")->AddComponent<TouchGestures>();
    EXPECT_TRUE(log->Contains(LogType::Warning, "another hub"));
    EXPECT_EQ(TouchGestures::Instance(), hub);
    Input::TouchDown(0, {1, 1});
    EXPECT_EQ(Frame(), (Trace{"down:0", "update:0"})) << "raised once, not once per hub";

    hub->SetEnabled(false);
    EXPECT_EQ(TouchGestures::Instance(), second);
    EXPECT_TRUE(TouchGestures::Fingers().empty()) << "the new hub starts from fresh presses";
    EXPECT_EQ(Frame(), Trace{}) << "the held touch began before this hub saw it";

    second->SetEnabled(false);
    Input::TouchDown(5, {1, 1});
    EXPECT_EQ(Frame(), Trace{});
    EXPECT_EQ(TouchGestures::Instance(), nullptr);
}

TEST_F(GestureTest, AHandlerMayDisableTheHubWhileEventsAreRaised) {
    // Added after the recording handler, so the up is written down before the hub is disabled.
    // Finger 0 triggers it, and by the order of types up:1, tap:0 and tap:1 are still to come in
    // that frame.
    TouchGestures::OnFingerUp().Add(Delegate<Finger*>([this](Finger*) { hub->SetEnabled(false); }));
    Input::TouchDown(0, {1, 1});
    Input::TouchDown(1, {9, 9});
    Input::TouchUp(0);
    Input::TouchUp(1);
    engine.RunFrames(2);
    EXPECT_EQ(CountOf("tap:1"), 1) << "the frame's events finish";
    EXPECT_TRUE(TouchGestures::Fingers().empty());
}

struct FakeRay {
    Vector3 origin, direction;
};
// Derived from no camera type: the finger helpers need just these two members of whatever camera
// they are given.
struct FakeCamera {
    // 100 pixels a world unit, looking down +z.
    Vector3 ScreenToWorldPoint(Vector3 p) const { return {p.x / 100, p.y / 100, p.z}; }
    FakeRay ScreenPointToRay(Vector3 p) const { return {{p.x / 100, p.y / 100, 0}, {0, 0, 1}}; }
};

TEST_F(GestureTest, CameraHelpersGoThroughTheGivenCamera) {
    FakeCamera camera;
    Input::TouchDown(0, {100, 200});
    engine.Tick();
    Input::TouchMove(0, {300, 200});
    engine.Tick();
    EXPECT_EQ(last->GetWorldPosition(5, camera), Vector3(3, 2, 5));
    // The finger moved 200 px in the last frame, which is 2 units at 100 px a unit. The 5 is the
    // depth passed on as z, so it cancels out of the delta.
    EXPECT_EQ(last->GetWorldDelta(5, camera), Vector3(2, 0, 0));
    EXPECT_EQ(last->GetStartWorldPosition(5, camera), Vector3(1, 2, 5));
    EXPECT_EQ(last->GetRay(camera).origin, Vector3(3, 2, 0));
}

// ---------------------------------------------------------------- pinch

class PinchTest : public GestureTest {
  protected:
    void SetUp() override {
        // The base set-up comes first because the pinch needs the hub it creates.
        GestureTest::SetUp();
        model = GameObject::Create("model");
        pinch = model->AddComponent<PinchScale>();
        limit = model->AddComponent<ConstrainScale>();
        limit->minimumScale = Vector3(0.5f);
        limit->maximumScale = Vector3(3.f);
    }
    // Two fingers 200 px apart spread to the given distance over one frame.
    void Spread(float to, int firstId = 0) {
        Input::TouchDown(firstId, {400, 500});
        Input::TouchDown(firstId + 1, {600, 500});
        engine.Tick();
        // The fingers stay centred on x = 500. For a distance of 400 they go to 300 and 700, and
        // 400 / 200 gives a factor of 2.
        Input::TouchMove(firstId, {500 - to / 2, 500});
        Input::TouchMove(firstId + 1, {500 + to / 2, 500});
        engine.Tick();
        Input::TouchUp(firstId);
        Input::TouchUp(firstId + 1);
        // Ends both touches and lets the fingers leave, so the next call can use the same ids for
        // fresh presses.
        engine.RunFrames(2);
    }
    GameObject* model = nullptr;
    PinchScale* pinch = nullptr;
    ConstrainScale* limit = nullptr;
};

// The scale carries over between spreads: 1 * 2 = 2, then 2 * 2 = 4 is cut to 3, then 3 * 20 / 200
// = 0.3 is raised to 0.5.
TEST_F(PinchTest, SpreadingScalesByTheRatioOfDistancesWithinTheLimits) {
    Spread(400);
    EXPECT_FLOAT_EQ(model->transform().localScale().x, 2.f);
    Spread(400);
    EXPECT_FLOAT_EQ(model->transform().localScale().y, 3.f) << "held at the maximum";
    Spread(20);
    EXPECT_FLOAT_EQ(model->transform().localScale().z, 0.5f) << "held at the minimum";
}

TEST_F(PinchTest, ADisabledPinchOneFingerOrFingersFromTheInterfaceScaleNothing) {
    pinch->SetEnabled(false);
    Spread(400);
    EXPECT_EQ(model->transform().localScale(), Vector3(1));

    pinch->SetEnabled(true);
    // Covers the finger starting at x = 400 but not the one at 600, so a single usable finger is
    // left, too few for a pinch.
    TouchGestures::SetGuiHitTest([](Vector2 p) { return p.x < 450; });
    Spread(400);
    EXPECT_EQ(model->transform().localScale(), Vector3(1)) << "the left finger started on the interface";
    TouchGestures::SetGuiHitTest({});

    Input::TouchDown(0, {400, 500});
    engine.Tick();
    Input::TouchMove(0, {100, 500});
    engine.Tick();
    EXPECT_EQ(model->transform().localScale(), Vector3(1));
    EXPECT_FLOAT_EQ(pinch->lastScaleFactor(), 1.f);
}

// The limit works without any pinch and on each axis alone: 5 drops to 3, 0.1 rises to 0.5 and 1
// is left as it is.
TEST_F(PinchTest, TheLimitHoldsScalesSetFromElsewhere) {
    model->transform().SetLocalScale({5, 0.1f, 1});
    engine.Tick();
    EXPECT_EQ(model->transform().localScale(), Vector3(3, 0.5f, 1));
}

TEST(GestureMeasures, PinchAndTwistOfTwoFingers) {
    Engine engine;
    GameObject::Create("gestures")->AddComponent<TouchGestures>();
    Input::TouchDown(0, {-100 + 500, 500});
    Input::TouchDown(1, {100 + 500, 500});
    engine.Tick();
    // A quarter turn counter-clockwise and half the distance.
    Input::TouchMove(0, {500, 500 - 50});
    Input::TouchMove(1, {500, 500 + 50});
    engine.Tick();
    auto fingers = TouchGestures::GetFingers();
    // The line from finger 0 to finger 1 goes from (200, 0) to (0, 100): the length ratio is 0.5
    // and the turn is +90 degrees.
    EXPECT_FLOAT_EQ(Gesture::GetPinchScale(fingers), 0.5f);
    EXPECT_NEAR(Gesture::GetTwistDegrees(fingers), 90.f, 1e-3);
    EXPECT_EQ(Gesture::GetScreenCenter(fingers), Vector2(500, 500));
    // Too few fingers give neutral answers, a factor of 1 and a delta of zero, so callers can
    // apply them unchecked.
    EXPECT_FLOAT_EQ(Gesture::GetPinchScale({fingers[0]}), 1.f);
    EXPECT_EQ(Gesture::GetScreenDelta({}), Vector2(0, 0));
}

// ---------------------------------------------------------------- primary pointer

TEST(Pointer, PressHoldAndReleaseOfTouchesAndTheMouse) {
    Engine engine;
    Input::SetSimulateMouseWithTouches(false);  // read the touch path alone
    Input::TouchDown(0, {10, 20});
    engine.Tick();
    EXPECT_TRUE(Pointer::PressedThisFrame());
    EXPECT_TRUE(Pointer::Held());
    EXPECT_EQ(Pointer::Position(), Vector2(10, 20));
    engine.Tick();
    EXPECT_FALSE(Pointer::PressedThisFrame());
    EXPECT_TRUE(Pointer::Held());
    Input::TouchUp(0);
    engine.Tick();
    EXPECT_TRUE(Pointer::ReleasedThisFrame());
    EXPECT_FALSE(Pointer::Held()) << "an ending touch is not held";

    // Lets the ended touch go before the mouse is tried.
    engine.Tick();
    Input::MouseDown(1, {5, 5});
    engine.Tick();
    EXPECT_FALSE(Pointer::PressedThisFrame()) << "only the primary button presses";
    // Held also counts a secondary button, unlike the press. Button 1 stays down below, and the
    // primary press must still be noticed.
    EXPECT_TRUE(Pointer::Held());
    Input::MouseDown(0, {7, 8});
    engine.Tick();
    EXPECT_TRUE(Pointer::PressedThisFrame());
    EXPECT_EQ(Pointer::Position(), Vector2(7, 8));
}

}  // namespace
