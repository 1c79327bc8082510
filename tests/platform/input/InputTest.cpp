/*
 * Feeds touches into Input and checks what game code reads frame by frame. Injected events wait
 * until Engine::Tick applies them, so each test queues events, ticks, and then looks at phases,
 * deltas, tap counts or the mouse state derived from the first finger.
 */
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Exceptions.h"
#include "platform/input/Input.h"

using namespace platform;

namespace {

TEST(Input, InjectedTapBeginsInOneFrameAndEndsInTheNext) {
    Engine engine;
    Input::TouchDown(0, {100, 200});
    // Queued along with the down, yet held back one frame, so that a reader polling once a frame
    // sees both Began and Ended.
    Input::TouchUp(0);
    EXPECT_EQ(Input::touchCount(), 0) << "applied at the next frame";
    engine.Tick();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButtonDown(0)) << "the first finger drives the mouse";
    engine.Tick();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    engine.Tick();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_THROW(Input::GetTouch(0), ArgumentOutOfRangeException);
}

TEST(Input, DragReportsDeltasAndStationaryFrames) {
    Engine engine;
    Input::TouchDown(3, {0, 0});
    // Gives the down a frame of its own, so the move is reported separately, with its delta
    // measured from (0, 0).
    engine.Tick();
    Input::TouchMove(3, {10, 5});
    engine.Tick();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(10, 5));
    engine.Tick();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(0, 0));
    // GetTouch takes a position in the list of current touches, not a finger id: finger 3 is found
    // at index 0.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
}

TEST(Input, QuickSecondTapNearTheFirstCountsTwo) {
    Engine engine;
    Input::TouchDown(0, {50, 50});
    Input::TouchUp(0);
    // One frame for Began and one for Ended. The second tap then lands 5 across and 2 up from the
    // first, close enough to count with it.
    engine.RunFrames(2);
    Input::TouchDown(0, {55, 52});
    engine.Tick();
    EXPECT_EQ(Input::GetTouch(0).tapCount, 2);
}

TEST(Input, SecondFingerIgnoredWithoutMultiTouch) {
    Engine engine;
    Input::SetMultiTouchEnabled(false);
    Input::TouchDown(0, {0, 0});
    Input::TouchDown(1, {5, 5});
    engine.Tick();
    EXPECT_EQ(Input::touchCount(), 1);
}

}  // namespace
