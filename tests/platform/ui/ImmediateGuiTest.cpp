/*
 * Drives the immediate GUI pass through probe behaviours and checks the events they see, the
 * commands the repaint keeps, who takes a tap, how text is measured and how the matrix applies. A
 * probe registers a callback when enabled, and a pass calls it once per event. Tests start a pass
 * with Engine::Tick, which also brings in taps from the input layer, or directly with QueueTap and
 * RunPass. Screen, Input and ImmediateGui are static state, so the fixture resets them around each
 * test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SystemInfo.h"
#include "platform/input/Input.h"
#include "platform/ui/ImmediateGui.h"

using namespace platform;

namespace {

// A behaviour that takes part in the pass while enabled and runs what the test gives it.
class GuiProbe : public Behaviour {
  public:
    std::function<void()> onGui;
    std::vector<GuiEventType> seen;

    // The callback captures this, so OnDisable has to unregister it before the probe goes away.
    // The event is recorded before onGui runs, so a probe without a handler still logs what it was
    // sent.
    void OnEnable() override {
        ImmediateGui::Register(*this, [this] {
            seen.push_back(ImmediateGui::current().type);
            if (onGui) onGui();
        });
    }
    void OnDisable() override { ImmediateGui::Unregister(*this); }
};

class ImmediateGuiTest : public ::testing::Test {
  protected:
    // The old size is saved because Screen outlives the test. The flipped y coordinates in the
    // tests rely on the height of 600.
    void SetUp() override {
        width_ = Screen::width();
        height_ = Screen::height();
        Screen::SetSize(800, 600);
        Input::Reset();
        ImmediateGui::ResetForTests();
    }
    void TearDown() override {
        ImmediateGui::ResetForTests();
        Input::Reset();
        Screen::SetSize(width_, height_);
    }
    GuiProbe* MakeProbe(const std::string& name = "probe") {
        return GameObject::Create(name)->AddComponent<GuiProbe>();
    }

    Engine engine_;

  private:
    int width_ = 0, height_ = 0;
};

TEST_F(ImmediateGuiTest, EachFrameRunsLayoutTapsAndRepaintAndKeepsOnlyTheRepaintsDrawing) {
    GuiProbe* probe = MakeProbe();
    probe->onGui = [] {
        ImmediateGui::SetColor(Color(1, 0, 0, 0.5f));
        ImmediateGui::FillRect({10, 20, 30, 40});
        ImmediateGui::SetColor(Color::white());
        GuiStyle style;
        style.textColor = Color(0, 1, 0, 1);
        style.fontSize = 12;
        ImmediateGui::Label({1, 2, 3, 4}, "hi", style);
    };
    Input::TouchDown(0, {100, 500});  // bottom-left origin: GUI y = 600 - 500
    engine_.Tick();
    EXPECT_EQ(probe->seen, (std::vector<GuiEventType>{GuiEventType::Layout, GuiEventType::Tap, GuiEventType::Repaint}));
    const auto& drawn = ImmediateGui::lastRepaint();
    // The handler submits two commands on each of three events, so six would be listed if layout
    // and tap recorded theirs.
    ASSERT_EQ(drawn.size(), 2u) << "the layout and tap events draw nothing";
    EXPECT_EQ(drawn[0].kind, GuiCommand::Kind::FillRect);
    EXPECT_EQ(drawn[0].rect, (Rect{10, 20, 30, 40}));
    EXPECT_EQ(drawn[0].color, Color(1, 0, 0, 0.5f));
    EXPECT_EQ(drawn[1].kind, GuiCommand::Kind::Label);
    EXPECT_EQ(drawn[1].text, "hi");
    EXPECT_EQ(drawn[1].fontSize, 12);
    EXPECT_EQ(drawn[1].color, Color(0, 1, 0, 1)) << "the tint was white again";

    // A held finger is no new tap.
    probe->seen.clear();
    engine_.Tick();
    EXPECT_EQ(probe->seen, (std::vector<GuiEventType>{GuiEventType::Layout, GuiEventType::Repaint}));
    Input::TouchUp(0);

    // Disabled, it is not called; destroyed, nothing is left drawn.
    probe->SetEnabled(false);
    probe->seen.clear();
    engine_.Tick();
    EXPECT_TRUE(probe->seen.empty());
    EXPECT_TRUE(ImmediateGui::lastRepaint().empty()) << "nothing stale stays over the scene";
    // Enabled again first, so that destruction meets a registered probe; otherwise the earlier
    // disabling alone would satisfy the last check.
    probe->SetEnabled(true);
    Object::Destroy(&probe->gameObject());
    engine_.Tick();
    EXPECT_TRUE(ImmediateGui::lastRepaint().empty());
}

TEST_F(ImmediateGuiTest, AnInvisibleButtonTakesATapInsideItOnce) {
    // The order of creation is the order of registration, which decides who gets a tap where the
    // two buttons overlap.
    GuiProbe* first = MakeProbe("first");
    GuiProbe* second = MakeProbe("second");
    std::vector<std::string> pressed;
    first->onGui = [&] {
        if (ImmediateGui::InvisibleButton({0, 0, 100, 50})) pressed.push_back("first");
    };
    second->onGui = [&] {
        if (ImmediateGui::InvisibleButton({0, 0, 400, 400})) pressed.push_back("second");
    };
    struct Case {
        Vector2 tap;  // GUI pixels
        std::vector<std::string> pressed;
    };
    const Case cases[] = {
        {{10, 10}, {"first"}},   // both cover it: the first takes it
        {{200, 10}, {"second"}},
        {{500, 500}, {}},
        {{100, 10}, {"second"}},  // the right edge is outside
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.tap.x << "," << c.tap.y);
        pressed.clear();
        ImmediateGui::QueueTap(c.tap);
        ImmediateGui::RunPass();
        // Comparing the whole list also shows that a button reports its press for one event of the
        // pass only, not again on layout or repaint.
        EXPECT_EQ(pressed, c.pressed);
    }
    // A mouse click reaches the pass through the input layer, flipped to GUI pixels.
    pressed.clear();
    // 600 - 590 = 10, so the click lands at (50, 10), which both buttons cover.
    Input::MouseDown(0, {50, 590});
    engine_.Tick();
    Input::MouseUp(0);
    EXPECT_EQ(pressed, std::vector<std::string>{"first"});
}

TEST_F(ImmediateGuiTest, LabelsMeasureWithTheTextMetrics) {
    GuiStyle style;
    style.fontSize = 20;  // 10 a character, 24 a line
    style.richText = true;
    // The tags take no width: "Knit ab" is 7 characters, so 70.
    EXPECT_EQ(ImmediateGui::CalcSize("<b>Knit</b> ab", style), Vector2(70, 24));
    EXPECT_EQ(ImmediateGui::CalcSize("", style), Vector2(0, 0));
    // The widest line sets the width (3 characters, 30) and the two lines set the height.
    EXPECT_EQ(ImmediateGui::CalcSize("a\nbcd", style), Vector2(30, 48));
    EXPECT_FLOAT_EQ(ImmediateGui::CalcHeight("aaa bbb ccc", style, 75), 24) << "no wrap without word wrap";
    style.wordWrap = true;
    // "aaa bbb" is 70 wide and fits in 75; adding " ccc" would not, so it goes to a second line.
    EXPECT_FLOAT_EQ(ImmediateGui::CalcHeight("aaa bbb ccc", style, 75), 48);
    EXPECT_FLOAT_EQ(ImmediateGui::CalcHeight("tiếng Việt", style, 1000), 24);
    style.richText = false;
    EXPECT_EQ(ImmediateGui::CalcSize("<b>", style), Vector2(30, 24));
}

TEST_F(ImmediateGuiTest, TheMatrixTurnsAboutItsPivotAndTravelsWithTheCommands) {
    const GuiMatrix turn = GuiMatrix::Rotation(90, {100, 100});
    // The point lies (10, 0) from the pivot, and the turn makes that (0, 10).
    const Vector2 p = turn.Apply({110, 100});
    EXPECT_NEAR(p.x, 100, 1e-4);
    EXPECT_NEAR(p.y, 110, 1e-4) << "y grows downwards, so +90 degrees turns clockwise on screen";
    const Vector2 back = turn.Inverse().Apply(p);
    EXPECT_NEAR(back.x, 110, 1e-4);
    EXPECT_NEAR(back.y, 100, 1e-4);

    GuiProbe* probe = MakeProbe();
    bool pressed = false;
    probe->onGui = [&] {
        const GuiMatrix saved = ImmediateGui::matrix();
        ImmediateGui::RotateAroundPivot(90, {100, 100});
        // Covers x 100 to 150 and y 98 to 102 before the turn, x 98 to 102 and y 100 to 150 after
        // it.
        ImmediateGui::FillRect({100, 98, 50, 4});  // a bar to the right of the pivot, turned downwards
        if (ImmediateGui::InvisibleButton({100, 98, 50, 4})) pressed = true;
        ImmediateGui::SetMatrix(saved);
        ImmediateGui::FillRect({0, 0, 1, 1});
    };
    // Turned back, the tap is at (140, 100), inside the untransformed bar; without the matrix, y =
    // 140 would miss it.
    ImmediateGui::QueueTap({100, 140});  // below the pivot: inside the turned bar
    ImmediateGui::RunPass();
    EXPECT_TRUE(pressed);
    const auto& drawn = ImmediateGui::lastRepaint();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_FALSE(drawn[0].matrix.IsIdentity());
    // The middle of the bar's right end, which the turn puts 50 below the pivot.
    const Vector2 end = drawn[0].matrix.Apply({150, 100});
    EXPECT_NEAR(end.x, 100, 1e-3);
    EXPECT_NEAR(end.y, 150, 1e-3);
    EXPECT_TRUE(drawn[1].matrix.IsIdentity()) << "the saved matrix was restored";
    EXPECT_EQ(ImmediateGui::matrix(), GuiMatrix{}) << "a pass leaves no transform behind";
}

}  // namespace
