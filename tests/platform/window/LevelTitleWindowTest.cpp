// The level's title in a hidden window: the level screen has three titles (normal, hard, very
// hard) in one place. Drawn before the level picks its own, none may show; once the level is
// set up, only its own does.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "gameplay/play_area/BoxManager.h"  // before the fixture, which keeps one
#include "gameplay/level/LevelSceneTest.h"
#include "platform/window/FrameRenderer.h"
#include "platform/window/Window.h"
#include "platform/window/WindowTestSupport.h"
#include "ui_kit/kit/UiLayout.h"

namespace {

using platform::window::FrameRenderer;
using platform::window::Window;
using window_test::Pixel;

// A quarter of the phone screen the level was laid out for (1080x1920).
constexpr int kWidth = 270, kHeight = 480;

class LevelTitleWindowTest : public LevelSceneTest {
  protected:
    // The level scene as it is loaded, its level not loaded yet (the scene's first frames).
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(BuildLevelScene(true));
        std::string error;
        window = Window::Open(platform::window::WindowOptions{kWidth, kHeight, true, false}, &error);
        if (!window) GTEST_SKIP() << "no window can be opened here: " << error;
        window->input().ApplyScreen();
        renderer = std::make_unique<FrameRenderer>();
        ASSERT_TRUE(renderer->Init(TANGLORY_DEFAULT_FONT, &error)) << error;
    }
    void TearDown() override {
        renderer.reset();  // its GL objects go while the context is there
        window.reset();
        LevelSceneTest::TearDown();
    }

    // Pixels of the title's band (the top of the screen, inside the title's width) that show the
    // colour: glyph cores are drawn in the text's colour exactly.
    int TitlePixelsOf(platform::Color colour) {
        window->BindFramebuffer();
        renderer->Draw(window->width(), window->height());
        window->Present();
        const std::vector<uint8_t> pixels = window->ReadPixels();
        auto near = [](int seen, float wanted) { return std::abs(seen - wanted * 255.f) <= 12.f; };
        int count = 0;
        // The title is 640x100 reference units 40 under the top, centred: a quarter of that here.
        for (int y = kHeight - 30; y < kHeight - 10; ++y)
            for (int x = 55; x < 215; ++x) {
                const Pixel p = window_test::PixelAt(pixels, kWidth, kHeight, x, y);
                if (near(p.r, colour.r) && near(p.g, colour.g) && near(p.b, colour.b)) ++count;
            }
        return count;
    }

    std::unique_ptr<Window> window;
    std::unique_ptr<FrameRenderer> renderer;
};

TEST_F(LevelTitleWindowTest, OnlyTheLevelsOwnTitleIsEverDrawn) {
    engine->RunFrames(1);
    EXPECT_EQ(TitlePixelsOf(UiPalette::PlayHard), 0) << "the hard title shows before the level is set up";
    EXPECT_EQ(TitlePixelsOf(UiPalette::PlayVeryHard), 0) << "the very hard title shows before the level is set up";

    manager->LoadLevel();
    ASSERT_TRUE(engine->RunUntil([this] { return manager->CanInteractWithGame(); }, 60 * 30));
    EXPECT_GT(TitlePixelsOf(UiPalette::Light), 0) << "the first level's (normal) title is drawn";
    EXPECT_EQ(TitlePixelsOf(UiPalette::PlayHard), 0);
    EXPECT_EQ(TitlePixelsOf(UiPalette::PlayVeryHard), 0);
}

}  // namespace
