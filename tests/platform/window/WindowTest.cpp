// The window front end under a real (or virtual) display; every case skips without one.
#include <gtest/gtest.h>

#include <SDL.h>
#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/SystemInfo.h"
#include "platform/input/Input.h"
#include "platform/window/Png.h"
#include "platform/window/Window.h"
#include "support/TempDir.h"

using namespace platform;
using platform::window::Window;
using platform::window::WindowOptions;

namespace {

constexpr int kWidth = 200, kHeight = 400;

// A hidden window of kWidth x kHeight, or a skip saying why none opens.
#define OPEN_WINDOW_OR_SKIP(name)                                                 \
    std::string openError;                                                        \
    auto name = Window::Open(WindowOptions{kWidth, kHeight, true, false}, &openError); \
    if (!name) GTEST_SKIP() << "no window can be opened here: " << openError

void PushMouseButton(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event event{};
    event.type = type;
    event.button.which = which;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

void PushMouseMotion(int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

// A press, drag and release of the left button through SDL's queue is finger 0 going down, moving
// and lifting at the same points with the origin at the bottom; other buttons and the mouse copies
// of touches press nothing.
TEST(WindowInput, LeftMouseButtonIsOneFingerInScreenPoints) {
    Engine engine;
    OPEN_WINDOW_OR_SKIP(window);
    window->input().ApplyScreen();
    EXPECT_EQ(Screen::width(), kWidth);
    EXPECT_EQ(Screen::height(), kHeight);

    PushMouseButton(SDL_MOUSEBUTTONDOWN, 30, 30, 0, SDL_BUTTON_RIGHT);
    PushMouseButton(SDL_MOUSEBUTTONDOWN, 30, 30, SDL_TOUCH_MOUSEID);
    PushMouseButton(SDL_MOUSEBUTTONDOWN, 50, 100);
    ASSERT_TRUE(window->PumpEvents());
    engine.Tick();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(50, kHeight - 100));

    PushMouseMotion(70, 150);
    ASSERT_TRUE(window->PumpEvents());
    engine.Tick();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(70, kHeight - 150));

    PushMouseButton(SDL_MOUSEBUTTONUP, 70, 150);
    ASSERT_TRUE(window->PumpEvents());
    engine.Tick();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    engine.Tick();
    EXPECT_EQ(Input::touchCount(), 0);
    Input::Reset();
}

// A wheel step is a pinch of two fingers around the pointer that grows apart.
TEST(WindowInput, WheelIsATwoFingerPinch) {
    Engine engine;
    OPEN_WINDOW_OR_SKIP(window);
    window->input().ApplyScreen();
    PushMouseMotion(100, 200);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 1;
    ASSERT_EQ(SDL_PushEvent(&wheel), 1);
    ASSERT_TRUE(window->PumpEvents());
    engine.Tick();
    ASSERT_EQ(Input::touchCount(), 2);
    const float before = glm::length(Input::GetTouch(1).position - Input::GetTouch(0).position);
    engine.Tick();
    ASSERT_EQ(Input::touchCount(), 2);
    const float after = glm::length(Input::GetTouch(1).position - Input::GetTouch(0).position);
    EXPECT_GT(after, before);
    EXPECT_EQ((Input::GetTouch(0).position + Input::GetTouch(1).position) * 0.5f, Vector2(100, kHeight - 200));
    Input::Reset();
}

// Closing the window ends the pump, once and for good.
TEST(Window, QuitEventClosesTheWindow) {
    OPEN_WINDOW_OR_SKIP(window);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    EXPECT_FALSE(window->PumpEvents());
    EXPECT_FALSE(window->PumpEvents());
}

// A frame drawn off-screen is read back top row first and written as a PNG file.
TEST(Window, ScreenshotOfAFrameWritesAPng) {
    OPEN_WINDOW_OR_SKIP(window);
    window->BindFramebuffer();
    glClearColor(1.f, 0.f, 0.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT);
    // The top half green: the read-back must not come out upside down.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, kHeight / 2, kWidth, kHeight / 2);
    glClearColor(0.f, 1.f, 0.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    window->Present();

    const std::vector<uint8_t> pixels = window->ReadPixels();
    ASSERT_EQ(pixels.size(), size_t(kWidth) * kHeight * 4);
    auto pixel = [&](int x, int y) {
        const uint8_t* p = &pixels[(size_t(y) * kWidth + x) * 4];
        return std::vector<int>{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(pixel(kWidth / 2, 10), (std::vector<int>{0, 255, 0, 255})) << "the top row comes first";
    EXPECT_EQ(pixel(kWidth / 2, kHeight - 10), (std::vector<int>{255, 0, 0, 255}));

    ::test::TempDir dir;
    const auto file = dir.path() / "shot.png";
    std::string error;
    ASSERT_TRUE(platform::window::WritePng(file, kWidth, kHeight, pixels, &error)) << error;
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 33u);
    EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    // The header's size, big-endian, after the signature and the IHDR chunk's length and type.
    auto be32 = [&](size_t at) {
        return (uint32_t(uint8_t(bytes[at])) << 24) | (uint32_t(uint8_t(bytes[at + 1])) << 16) |
               (uint32_t(uint8_t(bytes[at + 2])) << 8) | uint32_t(uint8_t(bytes[at + 3]));
    };
    EXPECT_EQ(be32(16), uint32_t(kWidth));
    EXPECT_EQ(be32(20), uint32_t(kHeight));
}

}  // namespace
