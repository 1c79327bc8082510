// The window front end under a real (or virtual) display; every case skips without one.
#include <gtest/gtest.h>

#include <SDL.h>
#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Clipboard.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SystemInfo.h"
#include "platform/input/Input.h"
#include "platform/ui/InputField.h"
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

void PushFinger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.touchId = 7;
    event.tfinger.fingerId = finger;
    event.tfinger.x = x;  // SDL gives touch positions as fractions of the window
    event.tfinger.y = y;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

// The touch of the frame with that finger id; none when the finger is not on the screen.
std::optional<Touch> TouchOf(int fingerId) {
    for (const Touch& touch : Input::touches())
        if (touch.fingerId == fingerId) return touch;
    return std::nullopt;
}

// Touch events through SDL's queue are fingers of their own (never the mouse's finger 0), placed in
// screen points; a lifted finger's id is given to the next finger down, as a phone numbers them.
TEST(WindowInput, TouchEventsAreFingersNumberedAsOnAPhone) {
    Engine engine;
    OPEN_WINDOW_OR_SKIP(window);
    window->input().ApplyScreen();
    constexpr SDL_FingerID kA = 9001, kB = 42, kC = 77;

    PushFinger(SDL_FINGERDOWN, kA, 0.25f, 0.5f);
    PushFinger(SDL_FINGERDOWN, kB, 0.75f, 0.25f);
    PushFinger(SDL_FINGERMOTION, kC, 0.1f, 0.1f);  // never went down: nothing
    ASSERT_TRUE(window->PumpEvents());
    engine.Tick();
    ASSERT_EQ(Input::touchCount(), 2);
    const auto a = TouchOf(1), b = TouchOf(2);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->phase, TouchPhase::Began);
    EXPECT_EQ(a->position, Vector2(kWidth * 0.25f, kHeight * 0.5f));
    EXPECT_EQ(b->position, Vector2(kWidth * 0.75f, kHeight * 0.75f)) << "the origin is at the bottom";

    // A lifts where it was dragged to; B moves on.
    PushFinger(SDL_FINGERUP, kA, 0.5f, 0.5f);
    PushFinger(SDL_FINGERMOTION, kB, 0.5f, 0.75f);
    ASSERT_TRUE(window->PumpEvents());
    engine.Tick();
    ASSERT_TRUE(TouchOf(2));
    EXPECT_EQ(TouchOf(2)->phase, TouchPhase::Moved);
    EXPECT_EQ(TouchOf(2)->position, Vector2(kWidth * 0.5f, kHeight * 0.25f));
    ASSERT_TRUE(TouchOf(1));
    EXPECT_EQ(TouchOf(1)->position, Vector2(kWidth * 0.5f, kHeight * 0.5f));
    for (int frame = 0; frame < 3 && TouchOf(1); ++frame) engine.Tick();
    EXPECT_FALSE(TouchOf(1)) << "A was lifted";
    ASSERT_TRUE(TouchOf(2));

    // The next finger down takes A's free id, not a third one.
    PushFinger(SDL_FINGERDOWN, kC, 0.5f, 0.125f);
    ASSERT_TRUE(window->PumpEvents());
    engine.Tick();
    ASSERT_TRUE(TouchOf(1));
    EXPECT_EQ(TouchOf(1)->phase, TouchPhase::Began);
    EXPECT_EQ(TouchOf(1)->position, Vector2(kWidth * 0.5f, kHeight * 0.875f));
    EXPECT_FALSE(TouchOf(0)) << "a touch never drives the mouse's finger";
    EXPECT_FALSE(TouchOf(3));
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

// Typing reaches the focused input field: text, backspace, a paste of the clipboard, a copy, and
// return to submit (the field then lets go); a field without focus takes nothing.
TEST(WindowInput, KeysTypeIntoTheFocusedField) {
    Engine engine;
    OPEN_WINDOW_OR_SKIP(window);
    auto* field = GameObject::Create("Level")->AddComponent<InputField>();
    auto push = [](const SDL_Event& event) { ASSERT_EQ(SDL_PushEvent(const_cast<SDL_Event*>(&event)), 1); };
    auto text = [&push](const char* typed) {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        std::snprintf(event.text.text, sizeof event.text.text, "%s", typed);
        push(event);
    };
    auto key = [&push](SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = sym;
        event.key.keysym.mod = mod;
        push(event);
    };
    text("7");
    ASSERT_TRUE(window->PumpEvents());
    EXPECT_EQ(field->text(), "") << "not focused";

    field->ActivateInputField();
    text("12");
    key(SDLK_BACKSPACE);
    Clipboard::SetText("34");
    key(SDLK_v, KMOD_LCTRL);
    key(SDLK_v);  // a plain v types nothing by itself: its text comes as text input
    ASSERT_TRUE(window->PumpEvents());
    EXPECT_EQ(field->text(), "134");
    key(SDLK_c, KMOD_RCTRL);
    key(SDLK_RETURN);
    ASSERT_TRUE(window->PumpEvents());
    EXPECT_EQ(Clipboard::GetText(), "134");
    EXPECT_FALSE(field->isFocused());
    Clipboard::Clear();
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
