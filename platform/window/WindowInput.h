#pragma once
// The window's events as the game's input: the left mouse button is one finger (down, drag,
// up), touch events are fingers, the wheel is a two-finger pinch around the pointer, all through
// platform::Input's injection, the path touch scripts use. A resize sets the screen size and the
// safe area and re-places the canvases. A desktop window has no notch, so the safe area is the
// whole screen unless insets are set to stand in for a phone's notch and home indicator.
//
// Window pixels have their origin top left; the engine's screen points bottom left.
#include <cstdint>
#include <map>

#include "platform/engine/Math.h"

union SDL_Event;

namespace platform::window {

class WindowInput {
  public:
    // The finger the left mouse button drives (the first finger also drives mouse button 0).
    static constexpr int kMouseFinger = 0;
    // Touch fingers take ids from here on, so they never meet the mouse's finger.
    static constexpr int kFirstTouchFinger = 1;
    // The two fingers a wheel step pinches with.
    static constexpr int kWheelFingerA = 100, kWheelFingerB = 101;
    // Their distance before a wheel step, and the scale one step of the wheel makes.
    static constexpr float kWheelSpan = 200.f;
    static constexpr float kWheelStepScale = 1.1f;

    // The drawable size in pixels and the window's size in its own units (they differ on a
    // high-density display).
    void SetSize(int pixelWidth, int pixelHeight, int windowWidth, int windowHeight);
    // The size as the current engine's screen size and safe area (the host calls it once its
    // engine is made; SetSize calls it while one runs).
    void ApplyScreen() const;
    // The bands of the screen a phone keeps for itself, in pixels from each edge; they stay the
    // same through resizes. Insets that leave less than a quarter of either side (or negative
    // ones) are refused with a logged error and the whole screen stays safe. Applied at once
    // while an engine runs.
    struct Insets {
        int left = 0, top = 0, right = 0, bottom = 0;
    };
    void SetSafeAreaInsets(Insets insets);
    Insets safeAreaInsets() const { return insets_; }
    // One event; others than pointer, touch, wheel and keyboard are ignored. Typed text goes into
    // the focused input field (backspace, return to submit, Ctrl+V pastes the clipboard, Ctrl+C
    // copies the field's text).
    void Handle(const SDL_Event& event);
    // A window point (SDL's units, origin top left) as an engine screen point.
    Vector2 ToScreen(float windowX, float windowY) const;
    // Lifts every finger held (the window lost focus or closes).
    void ReleaseAll();

  private:
    int FingerFor(int64_t touchId, int64_t sdlFinger, bool make);

    int pixelWidth_ = 1, pixelHeight_ = 1, windowWidth_ = 1, windowHeight_ = 1;
    Insets insets_{};
    bool mouseDown_ = false;
    Vector2 mouse_{0, 0};
    std::map<std::pair<int64_t, int64_t>, int> touches_;
};

}  // namespace platform::window
