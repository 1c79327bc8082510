// The home screen in a hidden window, booted as the game boots: the Play button is drawn where its
// rectangle says, and a mouse click pushed through SDL's queue at that place starts the level.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "boot/BootTestSupport.h"
#include "home/widgets/ButtonPlayHome.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SystemInfo.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/window/FrameRenderer.h"
#include "platform/window/Window.h"
#include "platform/window/WindowTestSupport.h"

namespace {

using platform::Vector2;
using platform::Vector3;
using platform::window::FrameRenderer;
using platform::window::Window;
using window_test::Pixel;
using window_test::PushButton;

// A third of the design's portrait resolution: the canvases scale the layout down to it.
constexpr int kWidth = 360, kHeight = 640;

class HomeWindowTest : public test::BootTest {
  protected:
    void SetUp() override {
        BootTest::SetUp();
        std::string error;
        window = Window::Open(platform::window::WindowOptions{kWidth, kHeight, true, false}, &error);
        if (!window) GTEST_SKIP() << "no window can be opened here: " << error;
        window->input().ApplyScreen();
    }
    void TearDown() override {
        renderer.reset();  // its GL objects go while the context is there
        window.reset();
        BootTest::TearDown();
    }

    // Boots (a new player's first scene is the level), then goes home and waits for the cover to go.
    void BootToHome() {
        GameEntry& entry = Boot();
        ASSERT_TRUE(engine->RunUntil([&] { return ActiveScene() == "Gameplay"; }, 200));
        engine->RunSeconds(1.0);
        entry.ChangeScene("Home", true);
        ASSERT_TRUE(engine->RunUntil([&] { return ActiveScene() == "Home"; }, 60));
        ASSERT_TRUE(engine->RunUntil([&] { return !entry.IsLoadingScreenShowing(); }, 120));
    }

    std::vector<uint8_t> DrawFrame() {
        window->BindFramebuffer();
        renderer->Draw(window->width(), window->height());
        window->Present();
        return window->ReadPixels();
    }

    std::unique_ptr<Window> window;
    std::unique_ptr<FrameRenderer> renderer;
};

bool Near(Pixel p, platform::Color c) {
    auto near = [](int seen, float wanted) { return std::abs(seen - wanted * 255.f) <= 3.f; };
    return near(p.r, c.r) && near(p.g, c.g) && near(p.b, c.b);
}

TEST_F(HomeWindowTest, ThePlayButtonIsDrawnWhereItsRectangleIsAndAClickThereStartsTheLevel) {
    ASSERT_NO_FATAL_FAILURE(BootToHome());
    ASSERT_EQ(platform::Screen::width(), kWidth);
    renderer = std::make_unique<FrameRenderer>();
    std::string error;
    ASSERT_TRUE(renderer->Init(TANGLORY_DEFAULT_FONT, &error)) << error;

    auto* play = platform::FindObjectOfType<ButtonPlayHome>();
    ASSERT_NE(play, nullptr);
    platform::Button* face = nullptr;
    for (platform::Button* candidate : {play->btnPlayNormal.Get(), play->btnPlayHard.Get(), play->btnPlayVeryHard.Get()})
        if (candidate && candidate->gameObject().activeInHierarchy()) face = candidate;
    ASSERT_NE(face, nullptr) << "one face of the Play button shows";
    const platform::Color colour = face->GetComponent<platform::Image>()->color();

    // The face's rectangle on the screen (pixels, origin bottom left).
    auto* rect = dynamic_cast<platform::RectTransform*>(&face->transform());
    ASSERT_NE(rect, nullptr);
    Vector3 corners[4];
    rect->GetWorldCorners(corners);
    Vector2 low{1e9f, 1e9f}, high{-1e9f, -1e9f};
    for (const Vector3& corner : corners) {
        const Vector2 screen = platform::RectTransformUtility::WorldToScreenPoint(nullptr, corner);
        low = {std::min(low.x, screen.x), std::min(low.y, screen.y)};
        high = {std::max(high.x, screen.x), std::max(high.y, screen.y)};
    }
    ASSERT_GT(high.x - low.x, kWidth * 0.25f) << "a button a thumb can find";
    ASSERT_GT(high.y - low.y, kHeight * 0.05f);
    ASSERT_GE(low.x, 0);
    ASSERT_LE(high.x, kWidth);
    ASSERT_GE(low.y, 0);
    ASSERT_LE(high.y, kHeight * 0.5f) << "in the lower half, where a thumb reaches";

    const std::vector<uint8_t> pixels = DrawFrame();
    const Vector2 centre = (low + high) * 0.5f;
    auto at = [&](float x, float y) {
        return window_test::PixelAt(pixels, kWidth, kHeight, static_cast<int>(x), static_cast<int>(y));
    };
    EXPECT_TRUE(Near(at(centre.x, centre.y), colour)) << at(centre.x, centre.y);
    EXPECT_TRUE(Near(at(low.x + 2, low.y + 2), colour)) << "inside its lower left corner";
    EXPECT_TRUE(Near(at(high.x - 2, high.y - 2), colour)) << "inside its upper right corner";
    EXPECT_FALSE(Near(at(low.x - 3, centre.y), colour)) << "nothing of it left of its rectangle";
    EXPECT_FALSE(Near(at(centre.x, high.y + 3), colour)) << "nothing of it above its rectangle";

    // Window pixels have their origin top left.
    const int x = static_cast<int>(std::lround(centre.x)), y = kHeight - static_cast<int>(std::lround(centre.y));
    PushButton(SDL_MOUSEBUTTONDOWN, x, y);
    ASSERT_TRUE(window->PumpEvents());
    engine->Tick();
    PushButton(SDL_MOUSEBUTTONUP, x, y);
    ASSERT_TRUE(window->PumpEvents());
    EXPECT_TRUE(engine->RunUntil([&] { return ActiveScene() == "Gameplay"; }, 120)) << "the level starts";
}

}  // namespace
