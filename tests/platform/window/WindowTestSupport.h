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

}  // namespace window_test
