/*
 * Checks the text format for scripted touches and the player that turns it into input. Parsing or
 * loading yields a list of actions plus errors, each also logged; the player then feeds the
 * actions into the running engine as its frames reach their time. The play tests tick the engine
 * and look at the touches or gestures that result. A player that has finished has sent its last
 * input, but a further tick may be needed to see it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/input/PinchScale.h"
#include "platform/input/TouchGestures.h"
#include "platform/input/TouchScript.h"
#include "support/TempDir.h"

using namespace platform;

namespace {

// Returns a copy of the finger's touch in the current frame, or nothing when that finger has none,
// which is how the tests see that a touch has not begun or is gone.
std::optional<Touch> TouchOf(int fingerId) {
    for (const auto& t : Input::touches())
        if (t.fingerId == fingerId) return t;
    return std::nullopt;
}

TEST(TouchScriptParse, EachBadLineIsReportedWithItsNumberAndSkipped) {
    struct Case {
        std::string line;
        const char* message;
    };
    // Each message is only a part of the reported text. 2147483647 still fits an int and gets the
    // range message, while 2147483648 does not fit and is reported as no number.
    const Case bad[] = {
        {"tap 1 2", "starts with 'at SECONDS' or 'frame N'"},
        {"at soon tap 1 2", "expected a time"},
        {"at -1 tap 1 2", "must not be negative"},
        {"frame 1.5 tap 1 2", "expected a frame number"},
        {"at 1", "expected an action"},
        {"at 1 tapp 1 2", "unknown action 'tapp'"},
        {"at 1 tap 1", "expected 'tap X Y [finger N]'"},
        {"at 1 tap 1 2 3", "expected 'tap X Y [finger N]'"},
        {"at 1 tap 1 2 finger", "expected 'tap X Y [finger N]'"},
        {"at 1 tap 1 y", "'y' is not a number"},
        {"at 1 tap 1 nan", "'nan' is not a number"},
        {"at 1 tap 1 2 finger -1", "finger must not be negative"},
        // Finger numbers are capped: a pinch's second finger (F+1) must not overflow.
        {"at 1 tap 1 2 finger 10", "finger must be at most 9"},
        {"at 1 pinch 0 0 50 100 1 finger 9", "finger must be at most 8 (a pinch also uses the next finger)"},
        {"at 1 pinch 0 0 50 100 1 finger 2147483647", "finger must be at most 8"},
        {"at 1 down 1 2 finger 2147483648", "expected a number after 'finger'"},
        {"at 1 click 1 2 button 3", "mouse button must be 0, 1 or 2"},
        {"at 1 click 1 2 finger 1", "expected 'click X Y [button N]'"},
        {"at 1 drag 0 0 5 5 0", "duration must be positive"},
        {"at 1 pinch 0 0 0 100 1", "distances must be positive"},
        // Good but for its length: the cap holds before anything else is looked at.
        {"at 1 tap 1 2 " + std::string(TouchScript::kMaxLineBytes, ' '), "longer than 4096 bytes"},
    };
    // A good line goes before and after the bad ones, to show that an error neither stops the
    // parse nor shifts the numbering. Bad entry k therefore sits on line k + 2.
    std::string text = "at 0 tap 1 1\n";
    for (const auto& c : bad) text += c.line + "\n";
    text += "at 2 up\n";

    ScopedLogCapture log;
    std::vector<TouchScriptError> errors;
    auto script = TouchScript::Parse(text, &errors);
    ASSERT_EQ(errors.size(), std::size(bad));
    for (size_t k = 0; k < std::size(bad); ++k) {
        // Cut short so the overlong line does not flood a failure message.
        SCOPED_TRACE(bad[k].line.substr(0, 40));
        EXPECT_EQ(errors[k].line, static_cast<int>(k) + 2);
        EXPECT_NE(errors[k].message.find(bad[k].message), std::string::npos) << errors[k].message;
        EXPECT_TRUE(log->Contains(LogType::Error, "touch script line " + std::to_string(k + 2) + ": "));
    }
    ASSERT_EQ(script.size(), 2u) << "the good lines stay";
    EXPECT_EQ(script.actions()[1].kind, TouchActionKind::Up);
    EXPECT_EQ(script.actions()[1].line, static_cast<int>(std::size(bad)) + 2);
}

TEST(TouchScriptParse, ReadsEveryActionWithItsOptionsAndIgnoresComments) {
    std::vector<TouchScriptError> errors;
    auto script = TouchScript::Parse(
        "# a comment\n"
        "\n"
        "   at 1.5 tap 540 960   # trailing words\n"
        "at 2.0 drag 100 100 400 100 0.5 finger 1\n"
        "frame 3 click 10 20 button 2\r\n"
        "at 4 pinch 500 600 100 300 0.25\n"
        "at 5 hold 1 2 0.75\n"
        "at 6 pinch 1 2 3 4 0.5 finger 8\n"
        "at 7 up finger 9",
        &errors);
    EXPECT_TRUE(errors.empty());
    ASSERT_EQ(script.size(), 7u);
    const auto& a = script.actions();
    EXPECT_EQ(a[0].kind, TouchActionKind::Tap);
    EXPECT_DOUBLE_EQ(a[0].seconds, 1.5);
    EXPECT_EQ(a[0].position, Vector2(540, 960));
    EXPECT_EQ(a[0].line, 3);
    EXPECT_EQ(a[1].kind, TouchActionKind::Drag);
    EXPECT_EQ(a[1].target, Vector2(400, 100));
    EXPECT_DOUBLE_EQ(a[1].duration, 0.5);
    EXPECT_EQ(a[1].finger, 1);
    EXPECT_TRUE(a[2].byFrame);
    EXPECT_EQ(a[2].frame, 3);
    EXPECT_EQ(a[2].button, 2);
    EXPECT_EQ(a[3].spanFrom, 100.f);
    EXPECT_EQ(a[3].spanTo, 300.f);
    EXPECT_EQ(a[4].kind, TouchActionKind::Hold);
    EXPECT_DOUBLE_EQ(a[4].duration, 0.75);
    EXPECT_EQ(a[5].finger, 8) << "the highest finger a pinch may start from";
    EXPECT_EQ(a[6].finger, TouchScript::kMaxFinger);
}

TEST(TouchScriptParse, AnUnreadableFileIsOneErrorAndAnEmptyScript) {
    // Only a regular file of a script's size is read; a FIFO without a writer must not block the
    // load, and a device or a huge file must not be read into memory.
    test::TempDir dir;
    const auto fifo = dir.path() / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto huge = dir.path() / "huge.txt";
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // file is resized.
    std::ofstream(huge) << "at 0 tap 1 1\n";
    // Grows the file to one byte over the cap, the smallest size that must be refused.
    std::filesystem::resize_file(huge, TouchScript::kMaxFileBytes + 1);
    struct Case {
        std::filesystem::path file;
        const char* message;
    };
    const Case cases[] = {
        {"/nonexistent/touches.txt", "cannot read"},    {fifo, "is not a regular file"},
        {"/dev/zero", "is not a regular file"},         {dir.path(), "is not a regular file"},
        {huge, "is larger than a touch script may be"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.string());
        ScopedLogCapture log;
        std::vector<TouchScriptError> errors;
        auto script = TouchScript::Load(c.file, &errors);
        EXPECT_TRUE(script.empty());
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].line, 0);
        EXPECT_NE(errors[0].message.find(c.message), std::string::npos) << errors[0].message;
        EXPECT_TRUE(log->Contains(LogType::Error, c.message));
    }

    // At the cap the file is still a script.
    std::filesystem::resize_file(huge, 0);
    // The action line with its newline is 13 bytes, so the padding brings the file to exactly the
    // cap. The blank lines add no actions and no errors.
    std::ofstream(huge) << "at 0 tap 1 1\n" << std::string(TouchScript::kMaxFileBytes - 13, '\n');
    ASSERT_EQ(std::filesystem::file_size(huge), TouchScript::kMaxFileBytes);
    std::vector<TouchScriptError> errors;
    EXPECT_EQ(TouchScript::Load(huge, &errors).size(), 1u);
    EXPECT_TRUE(errors.empty());
}

TEST(TouchScriptPlay, AnActionIsSeenByTheFirstFrameThatReachesItsTime) {
    Engine engine;
    engine.RunFrames(7);  // times count from when the player starts
    TouchScriptPlayer player(TouchScript::Parse("at 0 tap 1 2\nat 0.5 tap 540 960 finger 3"));
    engine.Tick();
    ASSERT_TRUE(TouchOf(0));
    EXPECT_EQ(TouchOf(0)->phase, TouchPhase::Began);
    engine.Tick();
    EXPECT_EQ(TouchOf(0)->phase, TouchPhase::Ended);

    // Two frames have run since the player started. The count goes on from there, so the tap at
    // 0.5 s is due in frame 0.5 * 60 = 30, whatever the engine ran before.
    int frames = 2;
    // The bound keeps the test from looping for ever if the touch never comes.
    while (!TouchOf(3) && frames < 100) {
        engine.Tick();
        ++frames;
    }
    EXPECT_EQ(frames, 30) << "0.5 s at 60 frames a second";
    EXPECT_EQ(TouchOf(3)->position, Vector2(540, 960));
    EXPECT_EQ(TouchOf(3)->phase, TouchPhase::Began);
    // Already true in the frame where the last tap begins: its lift has been sent but is not yet
    // seen.
    EXPECT_TRUE(player.Finished());
}

// Frame numbers start at 0 with the first tick after the player is made, so "frame 3" shows in the
// fourth tick. The script lists frame 0 last, so lines need not be in order of time.
TEST(TouchScriptPlay, FrameActionsCountFramesFromTheStart) {
    Engine engine;
    TouchScriptPlayer player(TouchScript::Parse(
        "frame 3 down 10 10 finger 2\nframe 5 up finger 2\nframe 0 mousedown 4 5 button 1"));
    std::vector<std::string> seen;
    for (int frame = 0; frame < 8; ++frame) {
        engine.Tick();
        auto t = TouchOf(2);
        seen.push_back(!t                              ? "-"
                       : t->phase == TouchPhase::Began ? "B"
                       : t->phase == TouchPhase::Ended ? "E"
                                                       : "S");
        if (frame == 0) {
            EXPECT_TRUE(Input::GetMouseButtonDown(1));
        }
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"-", "-", "-", "B", "S", "E", "-", "-"}));
}

TEST(TouchScriptPlay, DragMovesOneStepAFrameAndLiftsAfterReachingTheEnd) {
    Engine engine;
    TouchScriptPlayer player(TouchScript::Parse("at 0 drag 100 100 400 100 0.5"));
    std::vector<Touch> frames;
    for (int k = 0; k < 60 && !player.Finished(); ++k) {
        engine.Tick();
        if (auto t = TouchOf(0)) frames.push_back(*t);
    }
    // One more tick, in case the lift shows only after the player reports that it has finished.
    engine.Tick();
    if (auto t = TouchOf(0)) frames.push_back(*t);
    ASSERT_TRUE(player.Finished());
    ASSERT_GE(frames.size(), 3u);
    EXPECT_EQ(frames.front().phase, TouchPhase::Began);
    EXPECT_EQ(frames.front().position, Vector2(100, 100));
    EXPECT_EQ(frames.back().phase, TouchPhase::Ended);
    EXPECT_EQ(frames.back().position, Vector2(400, 100));
    // Leaves out the first and last entries, the down and the lift, which are not moves. The
    // others advance 300 / 30 = 10 px each.
    for (size_t k = 1; k + 1 < frames.size(); ++k) {
        EXPECT_EQ(frames[k].phase, TouchPhase::Moved);
        EXPECT_GT(frames[k].position.x, frames[k - 1].position.x - 1e-3f);
        EXPECT_NEAR(frames[k].deltaPosition.x, 10.f, 1e-3f) << "300 px over 30 frames";
    }
    EXPECT_EQ(frames.size(), 32u) << "down, 30 moves over 0.5 s, up";
}

// The three gestures do not overlap: the pinch ends at 0.25 s, the hold lasts from 0.5 to 1.2 s
// and the tap comes at 1.5 s. The pinch lasts too long for its fingers to count as taps, so one
// tap and one hold remain.
TEST(TouchScriptPlay, ScriptedGesturesReachTheGestureHub) {
    Engine engine;
    GameObject::Create("gestures")->AddComponent<TouchGestures>();
    auto* model = GameObject::Create("model");
    model->AddComponent<PinchScale>();
    int holds = 0, taps = 0;
    TouchGestures::OnFingerHold().Add(Delegate<Finger*>([&](Finger*) { ++holds; }));
    TouchGestures::OnFingerTap().Add(Delegate<Finger*>([&](Finger*) { ++taps; }));

    TouchScriptPlayer player(
        TouchScript::Parse("at 0 pinch 500 500 200 400 0.25\n"
                           "at 0.5 hold 10 10 0.7\n"
                           "at 1.5 tap 10 10\n"));
    // The last action is due at frame 90, well within the 200 allowed.
    EXPECT_TRUE(engine.RunUntil([&] { return player.Finished(); }, 200));
    // Lets the final tap reach its up frame, where the tap event is raised.
    engine.RunFrames(3);
    EXPECT_NEAR(model->transform().localScale().x, 2.f, 1e-3f);
    EXPECT_EQ(holds, 1);
    EXPECT_EQ(taps, 1);
    // The handlers refer to local counters and the events are static, so they must be removed
    // before the test returns.
    TouchGestures::OnFingerHold().Clear();
    TouchGestures::OnFingerTap().Clear();
}

// The player looks for an engine when it is made. Without one it logs an error and counts as
// finished, so a loop waiting for it ends.
TEST(TouchScriptPlay, WithoutAnEngineThePlayerLogsAndEndsAtOnce) {
    ScopedLogCapture log;
    TouchScriptPlayer player(TouchScript::Parse("at 0 tap 1 1"));
    EXPECT_TRUE(player.Finished());
    EXPECT_TRUE(log->Contains(LogType::Error, "no engine"));
}

// The player leaves its scope after one tick, before the lift at 0.1 s (6 frames) is due. The 20
// frames that follow would have shown it, but the finger stays down.
TEST(TouchScriptPlay, DestroyingThePlayerStopsThePlayback) {
    Engine engine;
    {
        TouchScriptPlayer player(TouchScript::Parse("at 0 down 1 1\nat 0.1 up"));
        engine.Tick();
    }
    engine.RunFrames(20);
    ASSERT_TRUE(TouchOf(0));
    EXPECT_EQ(TouchOf(0)->phase, TouchPhase::Stationary) << "the lift never came";
}

}  // namespace
