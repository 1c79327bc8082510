#include "platform/window/Window.h"

#include "platform/engine/Clipboard.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>
#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace platform::window {

namespace {

void SetError(std::string* error, const std::string& text) {
    if (error) *error = text;
}

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string* error) {
    if (options.width <= 0 || options.height <= 0) {
        SetError(error, "the window size must be positive, not " + std::to_string(options.width) + "x" +
                            std::to_string(options.height));
        return nullptr;
    }
    // Touches come as touch events and the mouse as the mouse: neither is copied into the other.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Closing the window is the only quit; Ctrl-C stays the host's own signal.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Without a driver asked for, only the displays there are: SDL would otherwise fall back to
    // its off-screen driver, and a window asked for would run on unseen (and a dead display would
    // be probed through every other driver, each printing its own complaint). A hidden window may
    // fall back to the off-screen driver once a display is named but cannot be reached (a busy
    // virtual display refuses a connection now and then): nobody was to see it anyway.
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (!asked || !*asked) {
        const char* x11 = SDL_getenv("DISPLAY");
        const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
        const bool hasX11 = x11 && *x11, hasWayland = wayland && *wayland;
        if (!hasX11 && !hasWayland) {
            SetError(error,
                     "no display to open a window on: neither DISPLAY nor WAYLAND_DISPLAY is set "
                     "(SDL_VIDEODRIVER=offscreen draws without one)");
            return nullptr;
        }
        std::string drivers = hasX11 && hasWayland ? "x11,wayland" : hasX11 ? "x11" : "wayland";
        if (options.hidden) drivers += ",offscreen";
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        SetError(error, std::string("no display to open a window on: ") + SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<Window> window(new Window());
    window->hidden_ = options.hidden;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    window->window_ = SDL_CreateWindow("Tanglory", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                       options.height, flags);
    if (!window->window_) {
        SetError(error, std::string("cannot open a window: ") + SDL_GetError());
        return nullptr;  // the destructor quits the video subsystem
    }
    window->context_ = SDL_GL_CreateContext(window->window_);
    if (!window->context_) {
        SetError(error, std::string("cannot make an OpenGL 3.3 core context: ") + SDL_GetError());
        return nullptr;
    }
    SDL_GL_MakeCurrent(window->window_, window->context_);
    // Vsync is a wish: a driver without it still draws, the host paces the frames itself.
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    if (options.hidden && !window->MakeOffscreen(options.width, options.height, error)) return nullptr;
    window->Resized();
    window->BindFramebuffer();
    // A visible window is the desktop: its clipboard is the game's, and typing reaches the
    // focused input field. A hidden one (screenshots) keeps the process's own buffer.
    if (!options.hidden) {
        Clipboard::SetBackend({[](const std::string& text) { SDL_SetClipboardText(text.c_str()); },
                               [] {
                                   char* text = SDL_GetClipboardText();
                                   std::string copy = text ? text : "";
                                   SDL_free(text);
                                   return copy;
                               }});
        SDL_StartTextInput();
        window->ownsClipboard_ = true;
    }
    return window;
}

Window::~Window() {
    if (ownsClipboard_) {
        SDL_StopTextInput();
        Clipboard::SetBackend({});
    }
    FreeOffscreen();
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::MakeOffscreen(int width, int height, std::string* error) {
    FreeOffscreen();
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glGenRenderbuffers(1, &colour_);
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        SetError(error, "cannot make an off-screen framebuffer of " + std::to_string(width) + "x" +
                            std::to_string(height));
        FreeOffscreen();
        return false;
    }
    width_ = width;
    height_ = height;
    return true;
}

void Window::FreeOffscreen() {
    if (!context_) return;
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (colour_) glDeleteRenderbuffers(1, &colour_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    framebuffer_ = colour_ = depth_ = 0;
}

void Window::Resized() {
    int windowWidth = 0, windowHeight = 0;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    if (!hidden_) SDL_GL_GetDrawableSize(window_, &width_, &height_);
    // A hidden window keeps its off-screen size: nothing resizes it but the caller.
    if (hidden_) windowWidth = width_, windowHeight = height_;
    input_.SetSize(width_, height_, windowWidth, windowHeight);
}

void Window::BindFramebuffer() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, width_, height_);
}

bool Window::PumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (closed_) continue;
        if (event.type == SDL_QUIT ||
            (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)) {
            closed_ = true;
            input_.ReleaseAll();
            continue;
        }
        if (event.type == SDL_WINDOWEVENT) {
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) Resized();
            // A finger held while the window loses the pointer never sees its up.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input_.ReleaseAll();
            continue;
        }
        input_.Handle(event);
    }
    return !closed_;
}

void Window::Present() {
    if (hidden_) {
        glFinish();
        return;
    }
    SDL_GL_SwapWindow(window_);
}

std::vector<uint8_t> Window::ReadPixels() const {
    std::vector<uint8_t> pixels(size_t(width_) * size_t(height_) * 4);
    if (pixels.empty()) return pixels;
    BindFramebuffer();
    glReadBuffer(framebuffer_ ? GL_COLOR_ATTACHMENT0 : GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL's rows start at the bottom.
    const size_t row = size_t(width_) * 4;
    for (int y = 0; y < height_ / 2; ++y)
        std::swap_ranges(pixels.begin() + y * row, pixels.begin() + (y + 1) * row,
                         pixels.begin() + (height_ - 1 - y) * row);
    return pixels;
}

}  // namespace platform::window
