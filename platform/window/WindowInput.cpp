/*
 * Turns SDL events into engine input: pointer, touch and wheel events become fingers passed to
 * Input's touch calls, while typed text and editing keys go to the focused input field. Handle
 * switches on the event type and converts positions through ToScreen, which relies on the sizes
 * SetSize stored last. Held fingers are remembered between events in mouseDown_ and touches_, so a
 * move or release without a known press presses nothing by itself. The same sizes, together with
 * the stored insets, feed ApplyScreen, which sets the engine's screen size and safe area.
 */
#include "platform/window/WindowInput.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/Clipboard.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SystemInfo.h"
#include "platform/input/Input.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/InputField.h"

namespace platform::window {

// Sizes are raised to at least 1 because ToScreen divides by the window size, which a zero would
// break.
void WindowInput::SetSize(int pixelWidth, int pixelHeight, int windowWidth, int windowHeight) {
    pixelWidth_ = std::max(1, pixelWidth);
    pixelHeight_ = std::max(1, pixelHeight);
    windowWidth_ = std::max(1, windowWidth);
    windowHeight_ = std::max(1, windowHeight);
    ApplyScreen();
}

void WindowInput::ApplyScreen() const {
    // The screen belongs to the engine: before one runs there is nothing to set.
    if (!Engine::Current()) return;
    Screen::SetSize(pixelWidth_, pixelHeight_);
    // The screen's origin is bottom left: the bottom band lifts the area, the top band shortens it.
    const Insets& in = insets_;
    // With a 720x1280 screen, top 100 and bottom 60, the height left is 1120 and the safe area
    // starts at y = 60. After a shrink to 600 pixels high only 440 would remain, under three
    // quarters, so the whole screen is used; insets_ is kept, and a later enlargement brings the
    // bands back.
    const int width = pixelWidth_ - in.left - in.right, height = pixelHeight_ - in.top - in.bottom;
    if (width * 4 >= pixelWidth_ * 3 && height * 4 >= pixelHeight_ * 3)
        Screen::SetSafeArea(Rect{float(in.left), float(in.bottom), float(width), float(height)});
    else
        Screen::SetSafeArea(Rect{0, 0, float(pixelWidth_), float(pixelHeight_)});
    // Canvases without a scaler place themselves only when asked; those with one follow in their
    // next update anyway.
    Canvas::ForceUpdateCanvases();
}

// Needs the real size from SetSize first: against the initial 1x1 size even an inset of one pixel
// is refused.
void WindowInput::SetSafeAreaInsets(Insets insets) {
    const bool negative = insets.left < 0 || insets.top < 0 || insets.right < 0 || insets.bottom < 0;
    // On a 720 pixel width, left and right may take 180 together (180 * 4 = 720 passes), while 181
    // is refused.
    if (negative || (insets.left + insets.right) * 4 > pixelWidth_ || (insets.top + insets.bottom) * 4 > pixelHeight_) {
        Debug::LogError("window: safe-area insets " + std::to_string(insets.left) + "," + std::to_string(insets.top) +
                        "," + std::to_string(insets.right) + "," + std::to_string(insets.bottom) +
                        " leave too little of the " + std::to_string(pixelWidth_) + "x" +
                        std::to_string(pixelHeight_) + " screen; the whole screen stays safe");
        // A refusal also drops insets accepted earlier; the old ones are not kept.
        insets = {};
    }
    insets_ = insets;
    ApplyScreen();
}

// Scales window units to pixels and flips y. With a 360x640 window over 720x1280 pixels, (90, 160)
// becomes (180, 1280 - 320) = (180, 960).
Vector2 WindowInput::ToScreen(float windowX, float windowY) const {
    const float sx = float(pixelWidth_) / float(windowWidth_), sy = float(pixelHeight_) / float(windowHeight_);
    return {windowX * sx, float(pixelHeight_) - windowY * sy};
}

// Finds the engine id for an SDL finger. A known finger keeps its id even with make set; an
// unknown one gives -1 unless make is set. Device and finger together form the key, so equal
// finger numbers on two devices stay apart.
int WindowInput::FingerFor(int64_t touchId, int64_t sdlFinger, bool make) {
    const auto key = std::make_pair(touchId, sdlFinger);
    if (auto it = touches_.find(key); it != touches_.end()) return it->second;
    if (!make) return -1;
    // The lowest id free, as a phone numbers its fingers.
    int id = kFirstTouchFinger;
    // With ids 1 and 3 held, 1 is taken and 2 is free, so the new finger becomes 2.
    for (bool taken = true; taken; ++id) {
        taken = std::any_of(touches_.begin(), touches_.end(), [id](const auto& t) { return t.second == id; });
        if (!taken) break;
    }
    touches_[key] = id;
    return id;
}

namespace {

// The field a tap focused, if any: typing goes there.
InputField* FocusedField() {
    if (!Engine::Current()) return nullptr;
    for (InputField* field : FindObjectsOfType<InputField>())
        if (field->isFocused()) return field;
    return nullptr;
}

}  // namespace

void WindowInput::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_TEXTINPUT:
            if (InputField* field = FocusedField()) field->SimulateTyping(event.text.text);
            return;
        case SDL_KEYDOWN: {
            // Characters come in through SDL_TEXTINPUT; only editing keys and shortcuts are
            // handled here, so a plain v or c is not typed twice.
            InputField* field = FocusedField();
            if (!field) return;
            const bool control = (event.key.keysym.mod & KMOD_CTRL) != 0;
            switch (event.key.keysym.sym) {
                case SDLK_BACKSPACE: field->SimulateBackspace(); break;
                case SDLK_RETURN:
                case SDLK_KP_ENTER: field->SimulateSubmit(); break;
                case SDLK_v:
                    if (control) field->SimulateTyping(Clipboard::GetText());
                    break;
                case SDLK_c:
                    if (control) Clipboard::SetText(field->text());
                    break;
                default: break;
            }
            return;
        }
        case SDL_MOUSEBUTTONDOWN:
            // Touches arrive as touch events; their mouse copies would press a second finger.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return;
            // A repeated press without a release in between must not put the same finger down
            // again.
            if (mouseDown_) return;
            mouseDown_ = true;
            mouse_ = ToScreen(float(event.button.x), float(event.button.y));
            Input::TouchDown(kMouseFinger, mouse_);
            return;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return;
            // Tracked even with the button up, because the wheel pinch is centred on mouse_.
            mouse_ = ToScreen(float(event.motion.x), float(event.motion.y));
            if (mouseDown_) Input::TouchMove(kMouseFinger, mouse_);
            return;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return;
            if (!mouseDown_) return;
            mouseDown_ = false;
            // A release away from the last motion moves there first (a frame later it lifts).
            if (Vector2 at = ToScreen(float(event.button.x), float(event.button.y)); at != mouse_) {
                mouse_ = at;
                Input::TouchMove(kMouseFinger, mouse_);
            }
            Input::TouchUp(kMouseFinger);
            return;
        case SDL_MOUSEWHEEL: {
            // A purely horizontal scroll has y == 0 and makes no pinch.
            if (event.wheel.which == SDL_TOUCH_MOUSEID || event.wheel.y == 0) return;
            int steps = event.wheel.y;
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
            // A pinch of two fingers around the pointer: down, apart or together, up. Input
            // applies one change per finger a frame, so the three land in three frames.
            const float scale = std::pow(kWheelStepScale, float(std::clamp(steps, -10, 10)));
            // Two steps give a scale of 1.1 * 1.1 = 1.21: each finger goes from 100 to 121 away
            // from the pointer, and the span from 200 to 242. Negative steps bring the fingers
            // together.
            const Vector2 half(kWheelSpan / 2, 0), to = half * scale;
            Input::TouchDown(kWheelFingerA, mouse_ - half);
            Input::TouchDown(kWheelFingerB, mouse_ + half);
            Input::TouchMove(kWheelFingerA, mouse_ - to);
            Input::TouchMove(kWheelFingerB, mouse_ + to);
            Input::TouchUp(kWheelFingerA);
            Input::TouchUp(kWheelFingerB);
            return;
        }
        case SDL_FINGERDOWN: {
            const int id = FingerFor(event.tfinger.touchId, event.tfinger.fingerId, true);
            // SDL reports touch positions as fractions of the window, so they are multiplied up to
            // window units before ToScreen.
            Input::TouchDown(id, ToScreen(event.tfinger.x * windowWidth_, event.tfinger.y * windowHeight_));
            return;
        }
        case SDL_FINGERMOTION: {
            // A finger whose press was not seen, or that ReleaseAll already cancelled, gives -1
            // and is ignored.
            const int id = FingerFor(event.tfinger.touchId, event.tfinger.fingerId, false);
            if (id >= 0) Input::TouchMove(id, ToScreen(event.tfinger.x * windowWidth_, event.tfinger.y * windowHeight_));
            return;
        }
        case SDL_FINGERUP: {
            const int id = FingerFor(event.tfinger.touchId, event.tfinger.fingerId, false);
            if (id < 0) return;
            Input::TouchMove(id, ToScreen(event.tfinger.x * windowWidth_, event.tfinger.y * windowHeight_));
            Input::TouchUp(id);
            // Erased last, since this frees the id for the next new finger.
            touches_.erase({event.tfinger.touchId, event.tfinger.fingerId});
            return;
        }
        default:
            return;
    }
}

// Cancels instead of lifting, and forgets the held state, so the button or finger release that may
// still follow finds nothing to end.
void WindowInput::ReleaseAll() {
    if (mouseDown_) Input::TouchCancel(kMouseFinger);
    mouseDown_ = false;
    for (const auto& [key, id] : touches_) Input::TouchCancel(id);
    touches_.clear();
}

}  // namespace platform::window
