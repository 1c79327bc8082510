#pragma once
// A desktop window with an OpenGL 3.3 core context (SDL2), the front end that draws the engine's
// visual state and feeds a real pointer into platform::Input. Nothing opens one unless the host
// asks for it; the game never knows which front end runs.
//
// A hidden window draws into an off-screen framebuffer of its size (the default framebuffer of
// a window that never maps has no defined pixels), so screenshots work under a virtual display.
// Renderers draw into whatever framebuffer is bound and never bind framebuffer 0 themselves.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/window/WindowInput.h"

struct SDL_Window;

namespace platform::window {

struct WindowOptions {
    int width = 720, height = 1280;
    bool hidden = false;
    bool vsync = true;
};

class Window {
  public:
    // A window and its GL context; none (and *error says why in one line) when there is no
    // display, the size is not positive or no 3.3 core context can be made.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string* error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Takes every waiting event: pointer and touch events go to the input, a resize to the
    // screen size. False once the window was closed (and from then on).
    bool PumpEvents();
    // Shows the frame drawn (a hidden window only finishes its drawing).
    void Present();
    // The drawable size in pixels.
    int width() const { return width_; }
    int height() const { return height_; }
    // The frame drawn so far, RGBA, top row first.
    std::vector<uint8_t> ReadPixels() const;
    // Binds the framebuffer frames are drawn into (the window's, or the off-screen one).
    void BindFramebuffer() const;

    WindowInput& input() { return input_; }

  private:
    Window() = default;
    bool MakeOffscreen(int width, int height, std::string* error);
    void FreeOffscreen();
    void Resized();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool hidden_ = false;
    bool closed_ = false;
    bool ownsClipboard_ = false;  // the desktop clipboard backs the game's while this window is open
    int width_ = 0, height_ = 0;
    unsigned framebuffer_ = 0, colour_ = 0, depth_ = 0;
    WindowInput input_;
};

}  // namespace platform::window
