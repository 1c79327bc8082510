#pragma once
// What the window tests share: a hidden square window and the pixels of a read-back frame.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/window/Png.h"
#include "platform/window/Window.h"

namespace window_test {

struct Pixel {
    int r, g, b;
};

inline std::ostream& operator<<(std::ostream& os, const Pixel& p) {
    return os << "(" << p.r << ", " << p.g << ", " << p.b << ")";
}

// A hidden size x size window without vsync; none (with *error) when no display can be opened.
inline std::unique_ptr<platform::window::Window> OpenHiddenWindow(int size, std::string* error) {
    platform::window::WindowOptions options;
    options.width = options.height = size;
    options.hidden = true;
    options.vsync = false;
    return platform::window::Window::Open(options, error);
}

// The pixel at x from the left and y from the bottom of RGBA rows stored top row first.
inline Pixel PixelAt(const std::vector<uint8_t>& rgba, int width, int height, int x, int y) {
    const size_t i = (static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
}

// A left-button event of the type at window pixel (x, y), pushed through SDL's own queue as a
// real click arrives.
inline void PushButton(Uint32 type, int x, int y) {
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = x;
    event.button.y = y;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

// A left-button motion to window pixel (x, y) with the button held, as a drag arrives.
inline void PushMotion(int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.state = SDL_BUTTON_LMASK;
    event.motion.x = x;
    event.motion.y = y;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

// Window pixels (origin top left) of an engine screen point (origin bottom left).
inline SDL_Point WindowPointOf(platform::Vector2 screen, int height) {
    return {static_cast<int>(std::lround(screen.x)), height - static_cast<int>(std::lround(screen.y))};
}

// A click at the screen point as a person makes it: down, a frame, up, through SDL's queue.
inline void ClickThroughQueue(platform::window::Window& window, platform::Engine& engine, platform::Vector2 screen) {
    const SDL_Point at = WindowPointOf(screen, window.height());
    PushButton(SDL_MOUSEBUTTONDOWN, at.x, at.y);
    ASSERT_TRUE(window.PumpEvents());
    engine.Tick();
    PushButton(SDL_MOUSEBUTTONUP, at.x, at.y);
    ASSERT_TRUE(window.PumpEvents());
    engine.Tick();
}

// Where a rectangle of a screen-space canvas is on the screen (pixels, origin bottom left).
struct ScreenBox {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    platform::Vector2 centre() const { return {(x0 + x1) / 2, (y0 + y1) / 2}; }
    bool Inside(float width, float height) const { return x0 >= 0 && y0 >= 0 && x1 <= width && y1 <= height; }
};

inline std::ostream& operator<<(std::ostream& os, const ScreenBox& b) {
    return os << "[" << b.x0 << ".." << b.x1 << " x " << b.y0 << ".." << b.y1 << "]";
}

inline ScreenBox ScreenBoxOf(const platform::GameObject& object) {
    ScreenBox box{1e9f, 1e9f, -1e9f, -1e9f};
    auto* rect = dynamic_cast<platform::RectTransform*>(&object.transform());
    if (!rect) return {};
    platform::Vector3 corners[4];
    rect->GetWorldCorners(corners);
    for (const platform::Vector3& corner : corners) {
        const platform::Vector2 at = platform::RectTransformUtility::WorldToScreenPoint(nullptr, corner);
        box = {std::min(box.x0, at.x), std::min(box.y0, at.y), std::max(box.x1, at.x), std::max(box.y1, at.y)};
    }
    return box;
}

// A frame kept as a PNG under the folder TANGLORY_WINDOW_SHOTS names, for a person to look at;
// nothing when it is not set.
inline void KeepShot(const std::string& name, int width, int height, const std::vector<uint8_t>& rgba) {
    const char* folder = std::getenv("TANGLORY_WINDOW_SHOTS");
    if (!folder || !*folder) return;
    std::string error;
    EXPECT_TRUE(platform::window::WritePng(std::filesystem::path(folder) / (name + ".png"), width, height, rgba, &error))
        << error;
}

}  // namespace window_test
