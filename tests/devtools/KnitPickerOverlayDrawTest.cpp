// The knit picker's debug drawing, read from the commands of the immediate-mode pass: projection
// of bounds that reach behind the camera, the font floors on a small screen, the panel's header
// and its first tap, the marks of pulled pieces, and the switches that attach the drawing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "devtools/KnitPickerDebugOverlayView.h"
#include "gameplay/model/RuviPartInfo.h"
#include "level_flow/boosters/BoosterManager.h"
#include "level_flow/boosters/KnitPickerDebugOverlay.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SystemInfo.h"
#include "platform/input/Input.h"
#include "platform/render/Geometry.h"
#include "platform/render/Renderer.h"
#include "platform/ui/ImmediateGui.h"

using platform::GuiCommand;
using platform::ImmediateGui;
using platform::Vector2;
using platform::Vector3;
using Overlay = KnitPickerDebugOverlay;
using View = KnitPickerDebugOverlayView;

namespace {

// A camera at the origin looking along +z: the depth is z, one world unit is 100 pixels.
class FlatSpace : public BoosterManager::KnitPickerSpace {
  public:
    // Always true, so the drawing goes through the projection below. A world point (1, 2, 5) has
    // the same viewport values and becomes (100, 200) on screen with depth 5.
    bool HasCamera() const override { return true; }
    Vector3 CameraPosition() const override { return {0, 0, 0}; }
    Vector3 CameraForward() const override { return {0, 0, 1}; }
    bool Orthographic() const override { return false; }
    Vector3 WorldToViewportPoint(Vector3 p) const override { return p; }
    // Depth passes through unscaled, which keeps its sign available for telling points in front of
    // the camera from points behind it.
    Vector3 ViewportToScreenPoint(Vector3 v) const override { return {v.x * 100, v.y * 100, v.z}; }
    Vector3 ScreenToViewportPoint(Vector3 s) const override { return {s.x / 100, s.y / 100, s.z}; }
    // Rays and raycasts answer with nothing, because these tests read drawing and never pick a
    // piece.
    platform::Ray ScreenPointToRay(Vector3) const override { return {}; }
    int RaycastAll(const platform::Ray&, float, std::span<platform::RaycastHit>) const override { return 0; }
    bool RaycastCollider(const platform::Collider&, const platform::Ray&, float, platform::RaycastHit&) const override {
        return false;
    }
};

// A renderer whose bounds are whatever the test assigns, so no mesh or transform is needed.
class BoxRenderer : public platform::Renderer {
  public:
    platform::Bounds box;
    platform::Bounds bounds() const override { return box; }
};

class KnitPickerOverlayDrawTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The screen size is static and the tests change it; TearDown puts the saved values back.
        width_ = platform::Screen::width();
        height_ = platform::Screen::height();
        platform::Input::Reset();
        ImmediateGui::ResetForTests();
        Overlay::ResetForTests();
        View::ResetForTests();
        // Plugged in after the resets. Without a drawing the manager gets no view and Attach
        // returns null.
        Overlay::SetDrawing(View::Drawing());
    }
    void TearDown() override {
        // The engine goes first, while space is still alive: the manager keeps a pointer to it,
        // and members are destroyed in reverse order, so leaving this to the destructor would take
        // space away before the engine.
        engine.reset();
        ImmediateGui::ResetForTests();
        Overlay::ResetForTests();
        View::ResetForTests();
        platform::Input::Reset();
        platform::Screen::SetSize(width_, height_);
    }

    // The booster manager with the drawing attached by its switches.
    View* Attach(bool sight, bool selection) {
        // The switches are set before the component is added, so the manager can read them when it
        // starts up. With both off there is no view to return.
        Overlay::EnabledByDevTool = sight;
        Overlay::SelectionEnabledByDevTool = selection;
        manager = platform::GameObject::Create("Boosters")->AddComponent<BoosterManager>();
        manager->knitPickerSpace = &space;
        return manager->GetComponent<View>();
    }
    // The pointers lead into the list of the last repaint, so they should be fetched again after
    // each Tick.
    static std::vector<const GuiCommand*> Labels() {
        std::vector<const GuiCommand*> out;
        for (const GuiCommand& c : ImmediateGui::lastRepaint())
            if (c.kind == GuiCommand::Kind::Label) out.push_back(&c);
        return out;
    }
    // The first label that contains the text, in drawing order, or null. Tests use null to show
    // that something was not drawn.
    static const GuiCommand* LabelWith(const std::string& part) {
        for (const GuiCommand* c : Labels())
            if (c->text.find(part) != std::string::npos) return c;
        return nullptr;
    }
    // The header box: the first fill of the panel's colour.
    static const GuiCommand* Header() {
        for (const GuiCommand& c : ImmediateGui::lastRepaint())
            if (c.kind == GuiCommand::Kind::FillRect && c.color == platform::Color(0.1f, 0.2f, 0.35f, 0.85f)) return &c;
        return nullptr;
    }

    std::unique_ptr<platform::Engine> engine = std::make_unique<platform::Engine>();
    FlatSpace space;
    // Not owned here: the object belongs to the engine and must not be used once that is reset.
    BoosterManager* manager = nullptr;

  private:
    int width_ = 0, height_ = 0;
};

TEST_F(KnitPickerOverlayDrawTest, BoundsProjectFromTheCornersInFrontOfTheCameraOnly) {
    auto* renderer = platform::GameObject::Create("Piece")->AddComponent<BoxRenderer>();
    struct Case {
        const char* name;
        Vector3 center, size;
        bool projects;
        Vector2 min, max;
    };
    // The first box covers x 0 to 2 and y 1 to 3, so (0, 100) to (200, 300). The second reaches
    // from depth -1 to 1, and only its four corners at depth 1 count, with the same result. The
    // third ends exactly at depth 0, which is still accepted; the last lies between -6 and -4.
    const Case cases[] = {
        {"in front", {1, 2, 5}, {2, 2, 2}, true, {0, 100}, {200, 300}},
        {"straddling the camera: the near face only", {1, 2, 0}, {2, 2, 2}, true, {0, 100}, {200, 300}},
        {"the far face just at depth 0 still counts", {0, 0, -1}, {2, 2, 2}, true, {-100, -100}, {100, 100}},
        {"wholly behind", {0, 0, -5}, {2, 2, 2}, false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        renderer->box = platform::Bounds(c.center, c.size);
        Vector2 min, max;
        ASSERT_EQ(View::TryProjectBounds(space, renderer, min, max), c.projects);
        if (!c.projects) {
            // The rectangle starts out inverted and is widened corner by corner. With every corner
            // rejected it stays inverted, so min above max is the sign of an empty result.
            EXPECT_GT(min.x, max.x) << "nothing widened the empty rectangle";
            continue;
        }
        EXPECT_EQ(min, c.min);
        EXPECT_EQ(max, c.max);
    }
    Vector2 min, max;
    EXPECT_FALSE(View::TryProjectBounds(space, nullptr, min, max));
}

TEST_F(KnitPickerOverlayDrawTest, TagsAndPanelKeepTheirFontFloorsAndScaleOnTallScreens) {
    struct Case {
        int height;
        int tagFont, panelFont;
    };
    // At 600 pixels the fonts sit on their floors of 12 and 10; at 1920 they have grown with the
    // height to 34 and 22.
    const Case cases[] = {{600, 12, 10}, {1920, 34, 22}};
    View* view = Attach(true, false);
    ASSERT_NE(view, nullptr);
    Overlay::BeginRecord("target Crimson");
    Overlay::RecordAnim({100, 100}, {200, 200}, {300, 250});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        platform::Screen::SetSize(800, c.height);
        // The tick repaints at the size just set, so the labels below belong to this case; the
        // record itself is made once, before the loop.
        engine->Tick();
        const GuiCommand* tag = LabelWith("neo anim</b>");
        const GuiCommand* panel = LabelWith("Knit Picker debug");
        ASSERT_NE(tag, nullptr);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(tag->fontSize, c.tagFont);
        EXPECT_EQ(panel->fontSize, c.panelFont);
        // Screen points are bottom-up: the anchor's tag box sits above (18, -8) from it in GUI terms.
        EXPECT_FLOAT_EQ(tag->rect.x, 200 + 18 + 4);
        // The second recorded point is the anchor. At height 600 the lower edge of the tag is 600
        // - (200 - 8) = 408, counted from the top as GUI coordinates are.
        EXPECT_FLOAT_EQ(tag->rect.y + tag->rect.height, static_cast<float>(c.height) - (200 - 8));
    }
}

TEST_F(KnitPickerOverlayDrawTest, TheHeaderIsWideWhileOpenAndTheFirstTapCollapsesIt) {
    platform::Screen::SetSize(1000, 600);
    Attach(false, true);
    engine->Tick();
    const GuiCommand* header = Header();
    ASSERT_NE(header, nullptr);
    // 700 of the 1000 pixels while the panel is open; collapsed, the width follows the caption
    // instead.
    EXPECT_FLOAT_EQ(header->rect.width, 700);
    EXPECT_FLOAT_EQ(header->rect.y, 72) << "0.12 of the height";
    ASSERT_NE(LabelWith("(chưa dùng Knit Picker)"), nullptr) << "the open panel shows the selection report";
    EXPECT_EQ(LabelWith("Đường nhìn"), nullptr) << "without the sight switch, no sight report";

    // A queued tap is handled by the next tick, so the position is read from the header before
    // that tick repaints.
    ImmediateGui::QueueTap(header->rect.center());
    engine->Tick();
    EXPECT_FALSE(View::PanelExpanded());
    header = Header();
    ASSERT_NE(header, nullptr);
    const GuiCommand* caption = LabelWith("Knit Picker debug");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text, "[+] <b>Knit Picker debug</b>  (bấm để mở)");
    // The caption is measured in bold at the floor size of 10 that this screen height gives, and
    // 24 is added as padding. A changed caption or font changes the width with it.
    EXPECT_FLOAT_EQ(header->rect.width, ImmediateGui::CalcSize(caption->text, {"", 10, true}).x + 24);
    EXPECT_EQ(LabelWith("(chưa dùng Knit Picker)"), nullptr) << "collapsed: no body";

    // A tap beside the header does nothing; one on it opens the panel again.
    ImmediateGui::QueueTap({header->rect.xMax() + 50, header->rect.center().y});
    engine->Tick();
    EXPECT_FALSE(View::PanelExpanded());
    ImmediateGui::QueueTap(Header()->rect.center());
    engine->Tick();
    EXPECT_TRUE(View::PanelExpanded());
}

TEST_F(KnitPickerOverlayDrawTest, APulledMarkStaysAtItsLastPlaceAndANeverSeenOneIsNotDrawn) {
    platform::Screen::SetSize(800, 600);
    Attach(false, true);
    // The marks keep pointers to these two objects, so they have to live through both ticks below.
    RuviPartInfo seen(RuviColor::Crimson, 0, nullptr);
    RuviPartInfo never(RuviColor::Blue, 0, nullptr);
    Overlay::SelectionRecord record;
    // The flag marks the chosen piece, the one that gets the green dot.
    record.AddMark(&seen, true);
    record.AddMark(&never, false);
    Overlay::BeginRecord("target Crimson");
    Overlay::AppendSelection(record);
    // The first mark was drawn before its piece went (no level holds it now).
    Overlay::Marks[0]->HasRect = true;
    Overlay::Marks[0]->Min = {100, 100};
    Overlay::Marks[0]->Max = {140, 160};
    Overlay::Marks[0]->Point = {120, 130};
    engine->Tick();

    const GuiCommand* tag = LabelWith("[1] ");
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(tag->text, "<b>[1] Crimson (đã rút)</b>");
    EXPECT_FLOAT_EQ(tag->rect.x, 120 + 14 + 4);
    EXPECT_EQ(LabelWith("[2] "), nullptr);
    int greenFills = 0;
    for (const GuiCommand& c : ImmediateGui::lastRepaint())
        if (c.kind == GuiCommand::Kind::FillRect && c.color == platform::Color(0, 1, 0, 1)) {
            ++greenFills;
            // The dot is 16 pixels wide and centred on the point (120, 130): x is 120 - 8 = 112,
            // and y, flipped to count from the top, is 600 - 130 - 8 = 462.
            EXPECT_EQ(c.rect, (platform::Rect{112, 600 - 130 - 8, 16, 16})) << "the chosen mark's dot";
        }
    EXPECT_EQ(greenFills, 1);
    // The sight layer is off: no sample dots even with samples recorded.
    Overlay::RecordSample({400, 300}, Overlay::SampleResult::Blocked);
    engine->Tick();
    for (const GuiCommand& c : ImmediateGui::lastRepaint()) EXPECT_NE(c.color, platform::Color(1, 0, 0, 1));
}

TEST_F(KnitPickerOverlayDrawTest, TheSwitchesAttachSwitchAndRemoveTheDrawing) {
    View* view = Attach(true, false);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->ShowSight);
    Overlay::EnabledByDevTool = false;
    Overlay::SelectionEnabledByDevTool = true;
    manager->ApplyKnitPickerDebug();
    // Switching from one layer to the other keeps the same component and changes only what it
    // shows.
    EXPECT_EQ(manager->GetComponent<View>(), view);
    EXPECT_FALSE(view->ShowSight);
    Overlay::SelectionEnabledByDevTool = false;
    manager->ApplyKnitPickerDebug();
    // With both switches off the view is removed. The tick lets the removal finish and repaints,
    // so both checks below see the result.
    engine->Tick();
    EXPECT_EQ(manager->GetComponent<View>(), nullptr);
    EXPECT_TRUE(ImmediateGui::lastRepaint().empty()) << "nothing left drawn";

    // A release build plugs nothing in: the switches reach only the record.
    Overlay::SetDrawing({});
    Overlay::EnabledByDevTool = true;
    manager->ApplyKnitPickerDebug();
    EXPECT_EQ(manager->GetComponent<View>(), nullptr);
}

}  // namespace
