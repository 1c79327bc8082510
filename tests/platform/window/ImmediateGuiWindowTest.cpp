// The immediate-mode pass's last repaint drawn over the canvases: rectangles where the GUI's
// top-left coordinates put them, turned ones through their matrix, and labels as ink.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SystemInfo.h"
#include "platform/ui/ImmediateGui.h"
#include "platform/window/UiRenderer.h"
#include "platform/window/Window.h"
#include "platform/window/WindowTestSupport.h"

using namespace platform;
using platform::window::UiRenderer;
using window_test::Pixel;

namespace {

// Registers a GUI callback that draws three shapes in separate colours, so the test can tell by
// channel which one a pixel belongs to.
class GuiDrawer : public Behaviour {
  public:
    void OnEnable() override {
        ImmediateGui::Register(*this, [] {
            ImmediateGui::SetColor(Color(1, 0, 0, 1));
            ImmediateGui::FillRect({20, 20, 40, 40});  // GUI: 20 px from the top
            ImmediateGui::SetColor(Color(0, 0, 1, 1));
            // The bar spans 0..60 by -4..4 around the pivot. A quarter turn with y pointing down
            // puts it at x 146..154, y 20..80.
            ImmediateGui::RotateAroundPivot(90, {150, 20});
            ImmediateGui::FillRect({150, 16, 60, 8});  // turned to run down from (150, 20)
            // Clears the turn, which would otherwise carry the label round the same pivot.
            ImmediateGui::SetMatrix({});
            ImmediateGui::SetColor(Color::white());  // labels are tinted too
            GuiStyle style;
            style.fontSize = 24;
            style.richText = true;
            style.textColor = Color(0, 1, 0, 1);
            ImmediateGui::Label({20, 120, 160, 40}, "<b>WWW</b>", style);
        });
    }
    void OnDisable() override { ImmediateGui::Unregister(*this); }
};

TEST(ImmediateGuiWindow, TheLastRepaintIsDrawnOverTheScreenInGuiCoordinates) {
    std::string error;
    auto win = window_test::OpenHiddenWindow(200, &error);
    if (!win) GTEST_SKIP() << "no window can be opened: " << error;
    // The GUI's state is static, so it is reset before the engine starts and again after the inner
    // block has destroyed it.
    ImmediateGui::ResetForTests();
    {
        Engine engine;
        Screen::SetSize(win->width(), win->height());
        auto renderer = std::make_unique<UiRenderer>();
        ASSERT_TRUE(renderer->Init(TANGLORY_DEFAULT_FONT, &error)) << error;
        GameObject::Create("gui")->AddComponent<GuiDrawer>();
        // One frame runs the callback and leaves the repaint that Draw shows later.
        engine.Tick();
        ASSERT_FALSE(ImmediateGui::lastRepaint().empty());

        // Bound first, so that the viewport, the clear and the drawing go to this window's
        // framebuffer.
        win->BindFramebuffer();
        glViewport(0, 0, win->width(), win->height());
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        renderer->Draw(win->width(), win->height());
        const std::vector<uint8_t> pixels = win->ReadPixels();
        auto at = [&](int x, int y) { return window_test::PixelAt(pixels, win->width(), win->height(), x, y); };
        // Pixels are read with y from the bottom, so a GUI height of 40 is h - 40.
        const int h = win->height();

        EXPECT_GT(at(40, h - 40).r, 200) << "the red square, 20..60 from the top";
        EXPECT_LT(at(40, h - 80).r, 50) << "nothing below it";
        EXPECT_GT(at(150, h - 60).b, 200) << "the bar turned to run downwards";
        // (180, 20) is the middle of the unturned bar, so blue here would mean the matrix was
        // ignored.
        EXPECT_LT(at(180, h - 20).b, 50) << "not where it lay unturned";
        int ink = 0;
        // Covers the label's rectangle, 20..180 by 120..160 from the top. The square and the bar
        // contain no green, so the count is glyph pixels.
        for (int y = h - 160; y < h - 120; ++y)
            for (int x = 20; x < 180; ++x) ink += at(x, y).g > 128 ? 1 : 0;
        EXPECT_GT(ink, 20) << "the label's glyphs show below its top-left corner";
        // The renderer is released while the window, declared outside the block, is still open.
        renderer.reset();
    }
    ImmediateGui::ResetForTests();
}

}  // namespace
